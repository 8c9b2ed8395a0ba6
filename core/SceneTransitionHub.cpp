/*
 * Moves the player between hub scenes and opens content or built-in scenes over a hidden hub. A
 * hub load raises SceneLoadStarted, hands a coroutine to CoroutineRunner and has the placement
 * queued in PlayerController::PendingAction once the scene is loaded. Content and built-in scenes
 * load additively: entering stores the player's pose, leaving shows the hub and queues a placement
 * back to that pose. Both kinds share SavedPosition and SavedRotation, so an entry overwrites the
 * pose stored before it. ContentKey and BuiltInSceneName must outlast the exit call, because the
 * left messages read them when the placement reports back.
 */
#include "core/SceneTransitionHub.h"

#include "core/AddressablesService.h"
#include "core/AsyncSceneLoader.h"
#include "core/CoroutineRunner.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/LessonControlPanel.h"
#include "core/PlayerSpawner.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/player/PlayerController.h"
#include "lessons/ContentFader.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/SceneId.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/StringUtil.h"

namespace lh {

namespace {

// The content fader of the scene being entered; it ends itself once the scene has loaded.
engine::Ref<ContentFader> contentFader;
// The fader reference is local to these functions and SceneTransitionHub::Reset does not touch it,
// so it registers its own reset.
const engine::ResetWithRuntime contentFaderReset{contentFader};

// Null while there is no GameManager or it has no menu; callers have to test the result.
HubMenuController* Menu() {
    GameManager* root = GameManager::Instance.get();
    return root ? root->Menu.get() : nullptr;
}

void SetExitButtonVisible(bool visible) {
    HubMenuController* menu = Menu();
    if (LessonControlPanel* panel = menu ? menu->ControlPanel.get() : nullptr) panel->SetExitButtonVisible(visible);
}

void ShowHub() {
    if (GameManager* root = GameManager::Instance.get()) root->Show();
}

void HideHub() {
    if (GameManager* root = GameManager::Instance.get()) root->Hide();
}

// The first match in the order of SpawnPoint::All wins. Coming from scene 2 into scene 5, id 0
// takes the first point with LinkedScene 2 and HomeScene 5, while id 7 takes the first with
// LinkedScene 2 and SpawnId 7, whatever its HomeScene.
const SpawnPoint* FindSpawnPoint(const SceneTransitionHub::SpawnPointQuery& query, bool logMiss) {
    for (const engine::Ref<SpawnPoint>& ref : SpawnPoint::All) {
        const SpawnPoint* point = ref.get();
        if (!point || point->LinkedScene != query.FromScene) continue;
        if (query.SpawnId != 0 ? point->SpawnId == query.SpawnId : point->HomeScene == query.ToScene) return point;
    }
    if (logMiss)
        engine::Debug::LogError(engine::StringUtil::Format(SceneTransitionHub::NoSpawnPointLog, query.SpawnId,
                                                           query.FromScene, query.ToScene));
    return nullptr;
}

} // namespace

void SceneTransitionHub::LoadScene(int sceneIndex, PositionGetter position, RotationGetter rotation,
                                   engine::Action<> onDone) {
    // Checked ahead of the event so that listeners are not told of a load that will not start. A
    // refused number drops the getters and onDone uncalled.
    if (!SceneIds::NameOf(sceneIndex)) {
        engine::Debug::LogError(std::string(UnknownSceneLog) + std::to_string(sceneIndex));
        return;
    }
    // Raised before LoadSceneRoutine changes CurrentSceneIndex, so a listener can still read the
    // scene being left there and gets the new one as its argument.
    SceneLoadStarted.Raise(sceneIndex);
    engine::Action<> placement =
        PlayerSpawner::AfterLoad(sceneIndex, std::move(position), std::move(rotation), std::move(onDone));
    // The action does not place the player itself, it only queues the placement. It holds its own
    // copy because it runs after this call has returned.
    LoadSceneRoutine(sceneIndex, engine::Action<>([placement] { PlayerController::PendingAction.Add(placement); }));
}

// Wraps a fixed pose in getters that never return none, so the case of keeping the player's own
// pose does not arise here.
void SceneTransitionHub::LoadSceneAt(int sceneIndex, engine::Vector3 position, engine::Quaternion rotation,
                                     engine::Action<> onDone) {
    LoadScene(
        sceneIndex, [position]() -> std::optional<engine::Vector3> { return position; },
        [rotation]() -> std::optional<engine::Quaternion> { return rotation; }, std::move(onDone));
}

std::optional<engine::Vector3> SceneTransitionHub::SpawnPointQuery::GetPosition() const {
    const SpawnPoint* point = FindSpawnPoint(*this, true);
    if (!point) return std::nullopt;
    return point->SpawnPosition;
}

// Searches again rather than sharing the position's result, and stays silent on a miss because
// GetPosition has logged it.
std::optional<engine::Quaternion> SceneTransitionHub::SpawnPointQuery::GetRotation() const {
    const SpawnPoint* point = FindSpawnPoint(*this, false);
    if (!point) return std::nullopt;
    return engine::Quaternion::Euler(point->SpawnRotation);
}

void SceneTransitionHub::LoadSceneAtSpawnPoint(int fromScene, int sceneIndex, int spawnId, engine::Action<> onDone) {
    // The id is the last number of the parameters but the first of the struct: fromScene 2,
    // sceneIndex 5 and spawnId 7 become {7, 2, 5}. The lambdas copy the query, since they run long
    // after this function ends.
    const SpawnPointQuery query{spawnId, fromScene, sceneIndex};
    // Looked up when the placement asks, after the new scene's points have registered.
    LoadScene(
        sceneIndex, [query] { return query.GetPosition(); }, [query] { return query.GetRotation(); },
        std::move(onDone));
}

void SceneTransitionHub::LoadSceneRoutine(int sceneIndex, engine::Action<> onLoaded) {
    // Repeats the check of LoadScene because this method is public and can be called directly; a
    // refusal leaves IsLoading and CurrentSceneIndex as they were.
    if (!SceneIds::NameOf(sceneIndex)) {
        engine::Debug::LogError(std::string(UnknownSceneLog) + std::to_string(sceneIndex));
        return;
    }
    // Both fields are set before the coroutine is handed over, so the loader finds them current
    // from its first step. Within this class only Reset clears IsLoading.
    IsLoading = true;
    CurrentSceneIndex = sceneIndex;
    CoroutineRunner::Run(AsyncSceneLoader::Run(sceneIndex, std::move(onLoaded)));
}

void SceneTransitionHub::StorePlayerPose() {
    PlayerController* player = PlayerController::Instance.get();
    // Without a player the pose stored earlier stays in force.
    if (!player) return;
    SavedPosition = player->transform()->position();
    SavedRotation = player->transform()->rotation();
}

void SceneTransitionHub::EnterContentScene(std::string key) {
    StorePlayerPose();
    // Stored before the load starts because OnContentSceneFailed takes no argument and reads the
    // key from here, even when it runs inside the load call.
    ContentKey = key;

    HubMenuController* menu = Menu();
    if (menu && menu->ContentFaderTemplate) {
        engine::GameObject* made = engine::Instantiate(menu->ContentFaderTemplate);
        // Null when the instantiation fails or the object lacks the component; the load goes on
        // without a fade, as later uses test the reference.
        contentFader = made ? made->GetComponent<ContentFader>() : nullptr;
        if (ContentFader* fader = contentFader.get()) fader->Play();
    }

    static const engine::Action<> onFailed(&SceneTransitionHub::OnContentSceneFailed);
    // The success action carries its own copy of the key, and marks the fader as loaded before
    // listeners hear the message.
    const bool opening = AddressablesService::LoadSceneAdditive(key, engine::Action<>([key] {
                                                                    if (ContentFader* fader = contentFader.get())
                                                                        fader->Loaded = true;
                                                                    GameSignals::Message->Raise(
                                                                        std::string(ContentSceneEnteredPrefix) + key);
                                                                }),
                                                                onFailed);
    // A key the catalog does not know has already been handled by the failure path.
    if (!opening) return;
    // Reached only when the load has begun. Had the failure path already run, these two calls
    // would hide the hub it has just shown. They do not wait for the load to finish; a later
    // failure undoes both.
    SetExitButtonVisible(true);
    HideHub();
}

void SceneTransitionHub::OnContentSceneFailed() {
    engine::Debug::LogError(std::string(ContentSceneFailedLog) + ContentKey);
    // Loaded is never set on this path, so the fader would not end itself and has to be destroyed
    // here.
    if (ContentFader* fader = contentFader.get()) engine::Object::Destroy(fader->gameObject());
    contentFader = nullptr;
    SetExitButtonVisible(false);
    // No placement is queued and no left message is sent, because the content scene was never
    // entered.
    ShowHub();
}

void SceneTransitionHub::ExitContentScene() {
    static const engine::Action<> onUnloaded(&SceneTransitionHub::OnContentSceneUnloaded);
    if (!AddressablesService::CurrentScene) {
        AddressablesService::UnloadScene(onUnloaded); // logs that nothing is open
        // A learner stuck over a hidden hub gets it back, at the saved pose; nothing was left.
        GameManager* root = GameManager::Instance.get();
        // The empty action brings the hub back without a ContentSceneLeft message. If the hub is
        // already showing, nothing happens beyond the log.
        if (root && !root->gameObject()->activeSelf()) ReturnToHub({});
        return;
    }
    // The hub is not shown here; that waits for OnContentSceneUnloaded.
    AddressablesService::UnloadScene(onUnloaded);
}

void SceneTransitionHub::OnContentSceneUnloaded() {
    static const engine::Action<> onLeft(&SceneTransitionHub::RaiseContentSceneLeft);
    // The left message travels as the placement's onDone instead of being raised at the unload
    // itself.
    ReturnToHub(onLeft);
}

void SceneTransitionHub::ReturnToHub(const engine::Action<>& onDone) {
    ShowHub();
    // The placement queued next waits for the player's update, which a disabled player would not
    // get.
    if (PlayerController* player = PlayerController::Instance.get()) player->setEnabled(true);
    PlacePlayer(SavedPosition, SavedRotation, onDone);
    SetExitButtonVisible(false);
}

void SceneTransitionHub::RaiseContentSceneLeft() {
    GameSignals::Message->Raise(std::string(ContentSceneLeftPrefix) + ContentKey);
}

void SceneTransitionHub::EnterBuiltInScene(BuiltInSceneId id) {
    auto name = BuiltInSceneIds::NameOf(id);
    // Refused before the stored pose or the scene name changes.
    if (!name) {
        engine::Debug::LogError(std::string(UnknownBuiltInSceneLog) + std::to_string(static_cast<int32_t>(id)));
        return;
    }
    BuiltInSceneName.clear();
    StorePlayerPose();
    BuiltInSceneName = std::string(*name);
    // A refused load empties the name again, since ExitBuiltInScene takes an empty name to mean
    // that nothing is open.
    if (!engine::SceneManager::LoadSceneAsync(BuiltInSceneName, engine::LoadSceneMode::Additive)) {
        // Not in the build: the hub stays as it is rather than hiding over nothing.
        BuiltInSceneName.clear();
        return;
    }
    HideHub();
    engine::Debug::Log(std::string(EnterBuiltInSceneLog) + std::string(*name));
}

void SceneTransitionHub::ExitBuiltInScene() {
    if (BuiltInSceneName.empty()) {
        engine::Debug::LogError(NoBuiltInSceneLog);
        return;
    }
    static const engine::Action<> onLeft(&SceneTransitionHub::RaiseBuiltInSceneLeft);
    // Unlike the content exit, this does not wait for the unload: the hub is shown and the
    // placement queued in the same call.
    engine::SceneManager::UnloadSceneAsync(BuiltInSceneName);
    ShowHub();
    PlacePlayer(SavedPosition, SavedRotation, onLeft);
    engine::Debug::Log(std::string(ExitBuiltInSceneLog) + BuiltInSceneName);
}

void SceneTransitionHub::RaiseBuiltInSceneLeft() {
    GameSignals::Message->Raise(std::string(BuiltInSceneLeftPrefix) + BuiltInSceneName);
}

void SceneTransitionHub::PlacePlayer(engine::Vector3 position, engine::Quaternion rotation, engine::Action<> onDone) {
    // The pose arrives by value, so a queued placement keeps it even if SavedPosition is
    // overwritten before it runs.
    PlayerController::PendingAction.Add(PlayerSpawner::AfterReturn(position, rotation, std::move(onDone)));
}

int SceneTransitionHub::GetLevelSpawnIndex() { return LevelContentSpawner::CurrentArea; }

void SceneTransitionHub::Reset() {
    CurrentSceneIndex = 0;
    SavedPosition = engine::Vector3{};
    SavedRotation = engine::Quaternion{};
    ContentKey.clear();
    BuiltInSceneName.clear();
    // Emptying the events drops their listeners, so whoever needs them after a reset has to
    // subscribe again.
    SceneLoadStarted.Clear();
    SceneArrived.Clear();
    PlayerTeleported.Clear();
    HubReady.Clear();
    IsLoading = false;
}

} // namespace lh
