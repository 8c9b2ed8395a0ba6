// A hub object that opens the hub menu's travel screen; it ignores the lesson target.
#pragma once

#include "hub/interactables/HubInteractable.h"

namespace lh {

class TravelPanel;

class TravelScreenDoor : public HubInteractable {
public:
    // Usable while the travel screen exists and is closed.
    bool CanInteract() const override;
    // Opens the travel screen; no signal, sound or scene event.
    void Interact() override;

    static TravelPanel* Screen();
};

} // namespace lh
