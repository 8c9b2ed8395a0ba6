/*
 * Keeps the overlay in step with the events of SceneTransitionHub: a load start picks the picture
 * and plays the fade, an arrival fades out, and a finished fade may start the vehicle's arrival.
 */
#include "lessons/LoadingScreen.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "hub/interactables/TravelCutscene.h"
#include "lessons/TravelPanel.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace lh {

void LoadingScreen::Awake() {
    Instance = this;
    SetUpGroup();
    // Kept in fields because OnDestroy must remove the same actions that are added here.
    showHandler_ = engine::Action<int>(this, &LoadingScreen::ShowForScene);
    fadeOutHandler_ = engine::Action<>(this, &LoadingScreen::FadeOut);
    SceneTransitionHub::SceneLoadStarted.Add(showHandler_);
    SceneTransitionHub::SceneArrived.Add(fadeOutHandler_);
}

void LoadingScreen::OnDestroy() {
    // Clears the pointer only when it is this screen, so a newer one that has already registered
    // stays reachable.
    if (Instance.get() == this) Instance = nullptr;
    SceneTransitionHub::SceneLoadStarted.Remove(showHandler_);
    SceneTransitionHub::SceneArrived.Remove(fadeOutHandler_);
}

void LoadingScreen::ShowForScene(int sceneIndex) {
    if (engine::Image* image = GetComponentInChildren<engine::Image>(false)) {
        auto entry = std::find_if(Images.begin(), Images.end(),
                                  [sceneIndex](const LoadingImages& e) { return e.scene == sceneIndex; });
        // A scene without an entry gets no sprite, so the previous destination's picture does not
        // linger.
        image->sprite = entry != Images.end() ? entry->image : nullptr;
    }
    Play();
}

void LoadingScreen::OnFadeFinished() {
    TravelCutscene* cutscene = engine::FindObjectOfType<TravelCutscene>();
    GameManager* root = GameManager::Instance.get();
    HubMenuController* menu = root ? root->Menu.get() : nullptr;
    TravelPanel* panel = menu ? menu->TravelPanel.get() : nullptr;
    if (panel && panel->ArrivingByVehicle && cutscene) cutscene->PlayArrival();
}

} // namespace lh
