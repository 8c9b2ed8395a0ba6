/*
 * Compares a door's flag with those in the loaded profile, and on use clears the hub menu's popups
 * before the scene is entered.
 */
#include "core/BuiltInSceneDoor.h"

#include "core/BuiltInSceneId.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "lessons/UserDataStore.h"

#include <algorithm>

namespace lh {

bool BuiltInSceneDoor::CanInteract() const {
    if (!Available || !enabled() || !UserDataStore::Data) return false;
    const std::vector<std::string>& flags = UserDataStore::Data->Profile.Flags;
    return std::find(flags.begin(), flags.end(), UnlockFlag) != flags.end();
}

void BuiltInSceneDoor::Interact() {
    GameManager* root = GameManager::Instance.get();
    // Without a hub root or menu this step is skipped and the scene is still entered.
    if (HubMenuController* menu = root ? root->Menu.get() : nullptr) menu->ClearPopups();
    SceneTransitionHub::EnterBuiltInScene(static_cast<BuiltInSceneId>(SceneNumber));
}

} // namespace lh
