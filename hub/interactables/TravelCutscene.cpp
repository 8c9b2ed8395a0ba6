#include "hub/interactables/TravelCutscene.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "lessons/TravelPanel.h"

namespace lh {

void TravelCutscene::PlayArrival() { StartCoroutine(Arrival()); }

engine::Coroutine TravelCutscene::Arrival() {
    co_await engine::WaitWhile{[] { return SceneTransitionHub::IsLoading; }};
    GameManager* root = GameManager::Instance.get();
    HubMenuController* menu = root ? root->Menu.get() : nullptr;
    if (TravelPanel* panel = menu ? menu->TravelPanel.get() : nullptr) panel->ArrivingByVehicle = false;
}

} // namespace lh
