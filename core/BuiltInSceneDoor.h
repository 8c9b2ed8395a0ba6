// A hub door into a built-in scene, usable once the learner's profile holds its unlock flag.
#pragma once

#include "hub/interactables/HubInteractable.h"

#include <cstdint>
#include <string>

namespace lh {

class BuiltInSceneDoor : public HubInteractable {
public:
    int32_t SceneNumber = 0; // a BuiltInSceneId value
    std::string UnlockFlag;

    bool CanInteract() const override;
    void Interact() override;
};

} // namespace lh
