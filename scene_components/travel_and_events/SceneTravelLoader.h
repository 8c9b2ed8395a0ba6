// Stand-alone scene travel: fade out, load a scene by name, place the target at a spawn point of
// the new scene, fade back in; the callback hub keeps registered states across the load.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/scene/Scene.h"
#include "scene_components/travel_and_events/TravelSpawnPoint.h"

namespace lh {

class ScenePortal;

// Load records the arrival; Visit does not; Teleport moves inside the current scene.
enum class PortalTravelKind : int32_t { Load = 0, Visit = 1, Teleport = 2 };

class SceneTravelLoader : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "SceneTravelLoader";
    static constexpr std::string_view NoPlacementWarning = "Scene travel has no spawn point to place its target at";
    static constexpr std::string_view NoTargetWarning = "The travel spawn point has no target to place: ";
    static constexpr std::string_view NoArrivalWarning = "Scene travel arrived without a spawn point";

    engine::Ref<TravelSpawnPoint> defaultSpawnPoint; // used once, when the loader wakes
    engine::Scene currentScene;                      // of the last recorded arrival
    // Kept beside the scene: an unloaded scene's own name reads empty, and Reload needs it after a Visit.
    std::string currentSceneName;
    TravelSpawnId currentSpawnId = TravelSpawnId::Start;
    bool isLoading = false;

    static SceneTravelLoader* Instance();
    static SceneTravelLoader* Create();

    static bool IsLoading();
    // Loads the recorded scene at the recorded spawn id (kind Load); before any recorded arrival,
    // the active scene. The flag has no effect.
    static void Reload(bool flag = false);
    static void ReloadAfter(float delay, bool flag);
    static void Travel(ScenePortal* portal);
    static TravelSpawnPoint* FindSpawnPointById(TravelSpawnId id);

    TravelSpawnPoint* FindSpawnPoint(TravelSpawnId id);
    // Position, then rotation of the point's target; a warning without a point or a target.
    void PlaceAtSpawnPoint(TravelSpawnPoint* point);
    void RecordArrival(TravelSpawnPoint* point);
    void OnArrived(int32_t kind, TravelSpawnPoint* point);

    // Several may run at once; nothing guards against overlapping loads.
    engine::Coroutine LoadRoutine(std::string sceneName, TravelSpawnId spawnId, int32_t kind);
    engine::Coroutine DelayedCall(float seconds, std::function<void(bool)> action, bool argument);

    void Awake() override;

private:
    static inline engine::Ref<SceneTravelLoader> instance_;
    static inline engine::ResetWithRuntime instanceReset_{instance_};
};

} // namespace lh
