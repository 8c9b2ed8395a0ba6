// A hub object that opens the curriculum browser.
#pragma once

#include "hub/interactables/HubInteractable.h"

#include <string>

namespace lh {

class CurriculumBrowserInteractable : public HubInteractable {
public:
    // Usable while switched on and the browser is not already showing.
    bool CanInteract() const override;
    void Interact() override;
    std::string GetPromptText() const override;
};

} // namespace lh
