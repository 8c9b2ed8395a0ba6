/*
 * Reacts to the showcase events. Components subscribe when enabled and remove an equal signal when
 * disabled. A selected scene picks a row of on/off flags for the listed objects, a menu close or
 * reset restarts an object, and a reset or the clear key destroys a spawned item and zeroes the
 * count shared through ShowcaseHost.
 */
#include "scene_components/showcase/ShowcaseListeners.h"

#include "platform/input/Input.h"
#include "scene_components/showcase/ShowcaseEvents.h"
#include "scene_components/showcase/ShowcaseHost.h"

namespace lh {

void ShowcaseSceneObjects::OnEnable() {
    ShowcaseEvents::SceneSelected.Add(ShowcaseIntSignal(this, &ShowcaseSceneObjects::OnSceneSelected));
}

void ShowcaseSceneObjects::OnDisable() {
    ShowcaseEvents::SceneSelected.Remove(ShowcaseIntSignal(this, &ShowcaseSceneObjects::OnSceneSelected));
}

// Catches up with a scene selected before this object subscribed; a currentScene of 0 fails the
// range check and changes nothing.
void ShowcaseSceneObjects::Start() { OnSceneSelected(ShowcaseHost::currentScene); }

void ShowcaseSceneObjects::OnSceneSelected(int32_t scene) {
    if (scene < 1 || scene > static_cast<int32_t>(patterns.size())) return;
    // Scenes count from 1: scene 2 reads row 1, which turns objects 0, 4 and 5 on.
    const auto& pattern = patterns[static_cast<size_t>(scene - 1)];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->SetActive(pattern[i]);
}

void ShowcaseRestarter::OnEnable() {
    ShowcaseEvents::MenuClosed.Add(ShowcaseSignal(this, &ShowcaseRestarter::Restart));
    ShowcaseEvents::ShowcaseReset.Add(ShowcaseSignal(this, &ShowcaseRestarter::Restart));
}

void ShowcaseRestarter::OnDisable() {
    ShowcaseEvents::MenuClosed.Remove(ShowcaseSignal(this, &ShowcaseRestarter::Restart));
    ShowcaseEvents::ShowcaseReset.Remove(ShowcaseSignal(this, &ShowcaseRestarter::Restart));
}

void ShowcaseRestarter::Restart() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void ShowcaseSpawnedItem::OnEnable() {
    ShowcaseEvents::ShowcaseReset.Add(ShowcaseSignal(this, &ShowcaseSpawnedItem::Clear));
}

void ShowcaseSpawnedItem::OnDisable() {
    ShowcaseEvents::ShowcaseReset.Remove(ShowcaseSignal(this, &ShowcaseSpawnedItem::Clear));
}

void ShowcaseSpawnedItem::Update() {
    if (engine::Input::GetKeyDown(clearKey)) Clear();
}

void ShowcaseSpawnedItem::Clear() {
    ShowcaseHost::spawnedCount = 0;
    Destroy(gameObject());
}

} // namespace lh
