/*
 * Looks the travel panel up anew on each call, through the game manager and its hub menu. A
 * missing link at any step gives no screen, so the door refuses use and Interact does nothing.
 */
#include "hub/interactables/TravelScreenDoor.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "lessons/TravelPanel.h"

namespace lh {

TravelPanel* TravelScreenDoor::Screen() {
    GameManager* manager = GameManager::Instance.get();
    HubMenuController* menu = manager ? manager->Menu.get() : nullptr;
    return menu ? menu->TravelPanel.get() : nullptr;
}

bool TravelScreenDoor::CanInteract() const {
    TravelPanel* screen = Screen();
    return Available && enabled() && screen && !screen->IsOpen();
}

void TravelScreenDoor::Interact() {
    if (TravelPanel* screen = Screen()) screen->Open();
}

} // namespace lh
