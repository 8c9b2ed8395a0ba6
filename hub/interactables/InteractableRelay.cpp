/*
 * Forwards prompt, focus and use to whichever of two objects the pending lesson step selects. The
 * choice is worked out afresh on each call, so it follows LessonController::Pending without stored
 * state. Update keeps the second object's enabled flag in line with that choice.
 */
#include "hub/interactables/InteractableRelay.h"

#include "lessons/LessonController.h"
#include "platform/object/Component.h"

namespace lh {

IInteractable* InteractableRelay::GetActiveTarget() const {
    CameraFocus* first = First.get();
    IInteractable* second = Second.get();
    if (!second) return first;
    if (first && LessonController::Pending.Target.get() == first->GetLessonTarget()) return first;
    return second;
}

bool InteractableRelay::CanInteract() const {
    // A busy first object blocks the whole spot, even when the second one is active.
    if (const CameraFocus* first = First.get(); first && first->Busy) return false;
    const IInteractable* active = GetActiveTarget();
    return active && active->CanInteract();
}

std::string InteractableRelay::GetPromptText() const {
    const IInteractable* active = GetActiveTarget();
    return active ? active->GetPromptText() : HubInteractable::GetPromptText();
}

void InteractableRelay::OnFocusEnter() {
    if (IInteractable* active = GetActiveTarget()) active->OnFocusEnter();
}

void InteractableRelay::OnFocusExit() {
    if (IInteractable* active = GetActiveTarget()) active->OnFocusExit();
}

void InteractableRelay::Interact() {
    // Picked once, before the use: the object that was used is the one compared below, even if its
    // use changes the pending target.
    IInteractable* active = GetActiveTarget();
    if (!active) return;
    active->Interact();
    // Read after the use, which may have moved the lesson on. Only a real pending target matches:
    // an object without a target never completes a step published without one.
    ILessonTarget* pending = LessonController::Pending.Target.get();
    if (pending && active->GetLessonTarget() == pending) {
        // A local copy keeps the callback alive while it runs, even if it replaces the pending
        // step.
        engine::Action<> callback = LessonController::Pending.Callback;
        if (callback) callback();
    }
}

void InteractableRelay::Update() {
    HubInteractable::Update();
    IInteractable* second = Second.get();
    if (!second) return;
    // IInteractable has no enabled switch, so the cast looks for the behaviour behind it; anything
    // else is left alone.
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(second)) behaviour->setEnabled(second == GetActiveTarget());
}

} // namespace lh
