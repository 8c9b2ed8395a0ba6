// One spot of the hub standing for two objects: a camera focus and a second interactable. The one
// the pending lesson step wants is the active one; the relay forwards every use to it and keeps the
// other (the second) switched off.
#pragma once

#include "hub/interactables/CameraFocus.h"
#include "hub/interactables/HubInteractable.h"
#include "platform/object/Object.h"

#include <string>

namespace lh {

class InteractableRelay : public HubInteractable {
public:
    engine::Ref<CameraFocus> First;
    // A behaviour implementing IInteractable; may be empty.
    engine::Ref<IInteractable> Second;

    void Update() override;

    // First without a second or while first's target is pending; otherwise second.
    IInteractable* GetActiveTarget() const;
    // False while first is busy.
    bool CanInteract() const override;
    std::string GetPromptText() const override;
    void OnFocusEnter() override;
    void OnFocusExit() override;
    // The active object's use, then the pending callback once when its target is the pending one.
    void Interact() override;
};

} // namespace lh
