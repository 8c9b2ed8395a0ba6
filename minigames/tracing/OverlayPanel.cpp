/*
 * Switches a panel's object on and off around its Animator; the plain activate and deactivate
 * calls leave the Animator's parameters alone.
 */
#include "minigames/tracing/OverlayPanel.h"

#include "platform/object/GameObject.h"

namespace lh {

void OverlayPanel::Awake() {
    if (!Instance) Instance = this;
    if (!Animator) Animator = GetComponent<engine::Animator>();
    gameObject()->SetActive(false);
}

void OverlayPanel::Show() {
    // Checked before activation, so a panel without an Animator stays as it was instead of
    // appearing without its entry.
    if (!Animator) return;
    gameObject()->SetActive(true);
    Animator->SetTrigger(ShowParameter);
}

void OverlayPanel::Hide() {
    if (engine::Animator* animator = Animator.get()) animator->SetBool(ShowParameter, false);
    gameObject()->SetActive(false);
}

void OverlayPanel::Activate() { gameObject()->SetActive(true); }

void OverlayPanel::Deactivate() { gameObject()->SetActive(false); }

} // namespace lh
