// Runs queued actions at its next update and keeps the saved states of scene objects across
// scene loads: registered objects are captured before a load and restored after it.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "scene_components/travel_and_events/ISceneStateful.h"

namespace lh {

class CallbackHub : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "CallbackHub";

    // Set when the stored hub is destroyed; cleared when a new instance is stored.
    static inline bool isShuttingDown = false;

    // The stored hub while it lives, else one found in the loaded scenes, else a new one.
    static CallbackHub* Instance();
    // A new hub (its own object, kept across loads), stored.
    static CallbackHub* Create();

    // In registration order, each once; changed only by pending actions and ClearRegistered.
    std::vector<engine::Ref<ISceneStateful>> registered;
    std::map<std::string, std::any, std::less<>> savedStates;
    std::vector<std::function<void()>> pendingActions;

    void Awake() override;
    void OnDestroy() override;
    // Runs the actions queued before this update, in order; ones they queue run at the next.
    void Update() override;

    // An object without an id, or with an empty one, is not registered.
    static void Register(ISceneStateful* obj);
    void RegisterDeferred(ISceneStateful* obj);
    // Nothing while the hub is shutting down (no new hub is made for it).
    static void Unregister(ISceneStateful* obj);
    void UnregisterDeferred(ISceneStateful* obj);

    static void CaptureAll();
    void CaptureAllNow();
    static void Capture(ISceneStateful* obj);
    void CaptureOne(ISceneStateful* obj);

    static void RestoreAll();
    void RestoreAllDeferred();
    // Saved entries stay after a restore.
    void RestoreAllNow();

    static void ClearRegistered();

    void Queue(std::function<void()> action) { pendingActions.push_back(std::move(action)); }

private:
    static void Store(CallbackHub* hub);
    static inline engine::Ref<CallbackHub> instance_;
    static inline engine::ResetWithRuntime instanceReset_{instance_};
    static inline engine::ResetWithRuntime shuttingDownReset_{isShuttingDown};
};

} // namespace lh
