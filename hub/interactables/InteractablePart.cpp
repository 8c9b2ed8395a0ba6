/*
 * Carries out one part's use in a fixed order: listeners first, then the popup, then the AfterUse
 * change.
 */
#include "hub/interactables/InteractablePart.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"

namespace lh {

void InteractablePart::Interact() {
    engine::Ref<InteractablePart> self(this);
    // The owner counts inside this call, so a completing use raises the target message before this
    // part's popup is queued.
    Used.Raise();
    // A listener may have taken the part away.
    if (!self) return;

    if (!Popup.Title.empty()) {
        GameManager* manager = GameManager::Instance.get();
        if (HubMenuController* menu = manager ? manager->Menu.get() : nullptr)
            menu->EnqueuePopup(Popup.Title, Popup.Body, Popup.Kind, Popup.Payload, {});
    }

    switch (AfterUse) {
    case AfterUseMode::Unavailable: Available = false; break;
    case AfterUseMode::Deactivate: gameObject()->SetActive(false); break;
    case AfterUseMode::Nothing: break;
    }
}

} // namespace lh
