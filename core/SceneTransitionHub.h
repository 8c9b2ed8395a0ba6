// The static switchboard of scene travel: hub scene loads with the loading screen and a placement
// of the player, content scenes and built-in scenes opened over a hidden hub and left again with
// the player put back where it stood, and the events and messages raised on the way.
#pragma once

#include "core/BuiltInSceneId.h"
#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lh {

class SceneTransitionHub {
public:
    // None when the pose cannot be had (no spawn point matched): the player keeps its own pose.
    using PositionGetter = std::function<std::optional<engine::Vector3>()>;
    using RotationGetter = std::function<std::optional<engine::Quaternion>()>;

    static constexpr std::string_view SceneLoadedFormat = "SceneLoaded:{0}";
    static constexpr std::string_view ContentSceneEnteredPrefix = "ContentSceneEntered:";
    static constexpr std::string_view ContentSceneLeftPrefix = "ContentSceneLeft:";
    static constexpr std::string_view BuiltInSceneLeftPrefix = "BuiltInSceneLeft:";
    static constexpr std::string_view UnknownSceneLog = "Scene travel: no hub scene has the number ";
    static constexpr std::string_view UnknownBuiltInSceneLog = "Scene travel: no built-in scene has the number ";
    static constexpr std::string_view NoSpawnPointLog =
        "Scene travel: no spawn point matches id {0} (from scene {1} to scene {2}).";
    static constexpr std::string_view ContentSceneFailedLog =
        "Scene travel: the content scene did not open; back to the hub: ";
    static constexpr std::string_view EnterBuiltInSceneLog = "Entering the built-in scene ";
    static constexpr std::string_view ExitBuiltInSceneLog = "Leaving the built-in scene ";
    static constexpr std::string_view NoBuiltInSceneLog =
        "Scene travel: no built-in scene is open; there is nothing to leave.";

    static inline int CurrentSceneIndex = 0;
    static inline engine::Vector3 SavedPosition{};
    static inline engine::Quaternion SavedRotation{};
    static inline std::string ContentKey;
    static inline std::string BuiltInSceneName;
    static inline engine::Event<int> SceneLoadStarted;
    static inline engine::Event<> SceneArrived;
    static inline engine::Event<> PlayerTeleported;
    static inline engine::Event<> HubReady;
    static inline bool IsLoading = false;

    // The arrival lookup in SpawnPoint::All, asked when the placement runs (the new scene's points
    // registered): with a spawn id, the first point of that id linked to the scene left; with id
    // 0, the first door of the new scene that leads back to the scene left.
    struct SpawnPointQuery {
        int SpawnId = 0;
        int FromScene = 0;
        int ToScene = 0;

        // A miss logs NoSpawnPointLog (once per placement: the position is asked first).
        std::optional<engine::Vector3> GetPosition() const;
        std::optional<engine::Quaternion> GetRotation() const;
    };

    // A hub scene load with the loading screen, then the player placed at the getters' pose.
    static void LoadScene(int sceneIndex, PositionGetter position, RotationGetter rotation,
                          engine::Action<> onDone = {});
    static void LoadSceneAt(int sceneIndex, engine::Vector3 position, engine::Quaternion rotation,
                            engine::Action<> onDone = {});
    // Arrival at the spawn point that SpawnPointQuery{spawnId, fromScene, sceneIndex} finds.
    static void LoadSceneAtSpawnPoint(int fromScene, int sceneIndex, int spawnId, engine::Action<> onDone = {});
    // The load alone: IsLoading stays set for the caller to clear.
    static void LoadSceneRoutine(int sceneIndex, engine::Action<> onLoaded);

    static void EnterContentScene(std::string key);
    static void ExitContentScene();
    static void EnterBuiltInScene(BuiltInSceneId id);
    static void ExitBuiltInScene();
    // Queues the return placement for the player's next update.
    static void PlacePlayer(engine::Vector3 position, engine::Quaternion rotation, engine::Action<> onDone);

    // The area the guide line last found the player in (LevelContentSpawner::CurrentArea).
    static int GetLevelSpawnIndex();

    // Every field back to its start: index 0, pose zero, keys none, the four events emptied.
    static void Reset();
    static inline engine::ResetWithRuntime runtimeReset_{Reset};

private:
    static void StorePlayerPose();
    static void OnContentSceneUnloaded();
    static void OnContentSceneFailed();
    static void RaiseContentSceneLeft();
    static void RaiseBuiltInSceneLeft();
    // The return to the hub after a content scene, with or without the left message.
    static void ReturnToHub(const engine::Action<>& onDone);
};

} // namespace lh
