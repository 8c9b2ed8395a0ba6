// A hub object with one lamp per lesson section, lit once the learner is past that section; using
// it opens the progress overview.
#pragma once

#include "hub/interactables/HubInteractable.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace lh {

class ProgressDisplayInteractable : public HubInteractable {
public:
    std::vector<engine::Ref<engine::Renderer>> Lamps;

    bool CanInteract() const override;
    void Interact() override;
    // Lamp i is lit when the learner's record lies beyond section i + 1; run every frame.
    void RefreshLamps();
    void Update() override {
        HubInteractable::Update();
        RefreshLamps();
    }
};

} // namespace lh
