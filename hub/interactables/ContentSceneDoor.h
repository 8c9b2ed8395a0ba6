// A hub door into a downloadable content scene; once used its key is spent, and a door without a
// key opens the curriculum browser instead.
#pragma once

#include "hub/interactables/HubInteractable.h"

#include <string>
#include <string_view>

namespace lh {

class ContentSceneDoor : public HubInteractable {
public:
    static constexpr std::string_view PromptPrefix = "Enter ";

    // The content scene's key; empty when the door has no scene.
    std::string Key;

    std::string GetPromptText() const override;
    void Interact() override;
};

} // namespace lh
