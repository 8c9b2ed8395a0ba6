/*
 * Keeps the follower in the scene in step with the selected id in the user record. Start
 * subscribes to the data signal and runs its handler once, to catch a selection made earlier. From
 * then on each signal compares the record with CurrentId, and only a difference leads to a
 * respawn. The reset message takes the same path: it writes its id to the record and raises the
 * signal.
 */
#include "core/CompanionSpawner.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

#include <algorithm>

namespace lh {

void CompanionSpawner::Awake() {
    Instance = this;
    Player = GetComponent<PlayerController>();
}

void CompanionSpawner::Start() {
    dataChangedHandler_ = engine::Action<>(this, &CompanionSpawner::OnDataChanged);
    messageHandler_ = engine::Action<std::string>(this, &CompanionSpawner::OnMessage);
    GameSignals::DataChanged->AddListener(dataChangedHandler_);
    OnDataChanged();
    GameSignals::Message->AddListener(messageHandler_);
}

void CompanionSpawner::OnDestroy() {
    // Leaves Instance alone when another spawner has taken it over.
    if (Instance.get() == this) Instance = nullptr;
    // The handlers are empty when the object is destroyed before Start, and then there is nothing
    // to remove.
    if (dataChangedHandler_) GameSignals::DataChanged->RemoveListener(dataChangedHandler_);
    if (messageHandler_) GameSignals::Message->RemoveListener(messageHandler_);
}

void CompanionSpawner::OnDataChanged() {
    if (!UserDataStore::Data) return;
    const std::string& selected = UserDataStore::Data->Profile.Companions.SelectedId;
    if (selected.empty() || selected == CurrentId) return;
    // Set before Spawn, which searches by it, and kept even if that fails, so an unknown id is not
    // tried again on every data change.
    CurrentId = selected;
    Spawn();
}

void CompanionSpawner::Spawn() {
    // The old companion goes before the lookup, so an id without an entry leaves the player with
    // none.
    if (CompanionFollower* old = Spawned.get()) engine::Object::Destroy(old->gameObject());
    Spawned = nullptr;
    auto entry = std::find_if(Companions.begin(), Companions.end(),
                              [this](const CompanionEntry& e) { return e.Id == CurrentId; });
    if (entry == Companions.end() || !entry->Prefab) {
        engine::Debug::LogWarning(std::string(UnknownCompanionLog) + CurrentId);
        return;
    }
    GameManager* root = GameManager::Instance.get();
    engine::GameObject* made = engine::Instantiate(entry->Prefab, root ? root->transform() : nullptr);
    CompanionFollower* follower = made ? made->GetComponent<CompanionFollower>() : nullptr;
    if (!follower) {
        engine::Debug::LogWarning(std::string(UnknownCompanionLog) + CurrentId);
        return;
    }
    Spawned = follower;
    follower->AttachToPlayer(Player.get());
}

void CompanionSpawner::OnMessage(std::string text) {
    if (text != ResetCompanionMessage || !UserDataStore::Data) return;
    UserDataStore::Data->Profile.Companions.SelectedId = std::string(ResetCompanionId);
    GameSignals::DataChanged->Raise();
}

void CompanionSpawner::WarpCompanion(const engine::Vector3& position) {
    if (CompanionFollower* companion = Spawned.get()) companion->Warp(position);
}

} // namespace lh
