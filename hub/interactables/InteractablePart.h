// A piece of a larger hub object: using it reports to its owner, may queue a popup, and then leaves
// the part as it was, unavailable or gone.
#pragma once

#include "hub/interactables/HubInteractable.h"
#include "lessons/PopupSpec.h"
#include "platform/events/Event.h"

#include <cstdint>

namespace lh {

class InteractablePart : public HubInteractable {
public:
    // The numbers are what scenes store.
    enum class AfterUseMode : int32_t {
        Nothing = 0,
        Unavailable = 1,
        Deactivate = 2,
    };

    PopupSpec Popup;
    AfterUseMode AfterUse = AfterUseMode::Deactivate;
    // The owner's completion counter listens here.
    engine::Event<> Used;

    // No signal, sound or scene event: the owner speaks for the whole object.
    void Interact() override;
};

} // namespace lh
