/*
 * Looks the active scene's name up in SceneNames and passes its position to the router as the
 * CueKey, so "CardBoard" plays key 2 and reordering the list changes the cues.
 */
#include "minigames/tracing/SceneTag.h"

#include "minigames/tracing/PersistentSingleton.h"
#include "platform/scene/SceneManager.h"

namespace lh {

void SceneTag::PlayForActiveScene() {
    const std::string name = engine::SceneManager::GetActiveScene().name();
    for (size_t i = 0; i < SceneNames.size(); ++i) {
        if (SceneNames[i] != name) continue;
        if (PersistentSingleton* router = PersistentSingleton::Instance.get()) router->Play(static_cast<CueKey>(i));
        return;
    }
}

void SceneTag::StopCues() {
    if (PersistentSingleton* router = PersistentSingleton::Instance.get()) router->StopAll();
}

} // namespace lh
