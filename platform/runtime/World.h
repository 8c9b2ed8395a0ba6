// Internal state of the runtime, shared by the object model, scenes and the scheduler.
// Nothing outside platform/ includes this.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/log/Assert.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

namespace engine {

class GameObject;
class Component;
class MonoBehaviour;

namespace detail {

// Cold data of a started routine; the hot flags live apart so a frame's resumes touch little memory.
struct CoroutineState {
    CoroutineStateHeader* hot = nullptr;
    Coroutine::Handle root;
    MonoBehaviour* host = nullptr;
    std::vector<WaitEntry> waiters; // routines awaiting this one's end
};

struct TimedEntry {
    double wake;
    uint64_t seq;
    WaitEntry entry;
    bool operator>(const TimedEntry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
};

struct PredicateEntry {
    WaitEntry entry;
    std::function<bool()> predicate;
    bool until;
};

struct InvokeEntry {
    Ref<MonoBehaviour> target;
    std::string name;
    std::function<void()> method; // empty: the registered message of that name
    double due;
    float rate; // < 0: once
    uint64_t seq;
    int32_t frame;
    bool cancelled = false;
    bool beforeFirstUpdate = false; // a zero-delay Invoke made before the first frame
};

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = true;
    bool persistent = false; // the scene of objects kept across loads
    std::vector<GameObject*> roots;
};

class SceneOperation;

struct PendingDestroy {
    Ref<Object> target;
    double due;
};

using MinHeap = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

struct World {
    // Objects
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<PendingDestroy> pendingDestroys;

    // Frame passes (null slots are holes, compacted at the end of the frame)
    std::vector<MonoBehaviour*> updates, lateUpdates, fixedUpdates;
    std::vector<UpdateRunFn> updateRuns; // beside `updates`, entry for entry (UpdateRuns.h)
    int holes = 0;
    std::vector<Ref<MonoBehaviour>> pendingStart;

    // Deferred Awake/OnEnable while a scene or prefab is being built
    int batchDepth = 0;
    std::vector<Ref<Component>> batchQueue;
    // Where each outermost batch's entries begin: a batch ended inside another's flush (an
    // Instantiate in an Awake) wakes only its own entries.
    std::vector<size_t> batchStarts;

    // Scenes
    std::vector<std::unique_ptr<SceneData>> scenes; // load order; the persistent scene is kept last
    int activeScene = 0;
    int buildingScene = 0;
    int nextSceneHandle = 1;
    std::vector<std::shared_ptr<SceneOperation>> sceneOps;
    struct SyncLoad {
        std::string name;
        int buildIndex;
        LoadSceneMode mode;
    };
    std::vector<SyncLoad> syncLoads;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // Scheduler
    std::deque<CoroutineStateHeader> hotStates; // contiguous and address-stable: resumes walk it in order
    std::deque<CoroutineState> statePool;       // same indices as hotStates
    std::vector<CoroutineState*> freeStates;
    std::vector<WaitEntry> endOfFrame, fixedWaits, ready;
    std::vector<std::coroutine_handle<>> due; // the next-frame pass (see DueChain); empty slots are killed routines
    std::vector<WaitEntry> endOfFrameScratch, fixedScratch, readyScratch;
    MinHeap scaledTimers, realtimeTimers;
    std::vector<PredicateEntry> predicates;
    std::vector<std::shared_ptr<InvokeEntry>> invokes;
    uint64_t seq = 0;
    int runningCoroutines = 0;

    // Start-up
    std::vector<std::function<void()>> beforeSceneLoad, afterSceneLoad;
    bool booted = false;
    double fixedAccumulator = 0.0;
    double fixedClock = 0.0;
};

World& W();
void ResetWorld();
inline CoroutineState* StateOf(CoroutineStateHeader* h) {
    LH_ASSERT(h->index < W().statePool.size() && W().statePool[h->index].hot == h,
              "a routine's header names its own pool entry");
    return &W().statePool[h->index];
}

// The one friend of GameObject, Component, MonoBehaviour and Transform: the runtime's steps that
// keep their bookkeeping (owner, lifecycle flags, pass slots, routines, hierarchy links). Nothing
// else writes those fields.
struct RuntimeAccess {
    // Object model (platform/object/ObjectModel.cpp)
    static void AdoptTransform(GameObject* go, Transform* t);
    static Component* Attach(GameObject* go, std::unique_ptr<Component> c, GameObject::DeclaredPasses passes);
    static Transform* ReplaceTransform(GameObject* go, std::unique_ptr<Transform> t);
    static void SetSceneOfSubtree(Transform* t, int sceneHandle);
    // Takes a root out of its scene: no scene walk, find or load reaches it (prefab templates).
    static void LeaveScenes(GameObject* root);
    static void AwakeAndEnable(Component* c);
    static void RefreshActive(GameObject* go);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void EnabledChanged(Behaviour* b); // after its enabled flag flipped
    static void JoinPasses(MonoBehaviour* b);
    static void RemoveFromPasses(MonoBehaviour* b);
    static void DestroyComponentNow(Component* c);
    static void DestroyGameObjectNow(GameObject* go);

    // Frame loop (platform/runtime/Runtime.cpp)
    enum class StartPoint {
        FrameBegin, // behaviours made between frames, or at the end of the last one
        MidFrame,   // made during this frame: one destroyed in the same updates never starts
    };
    static void RunStarts(StartPoint point);
    static void CompactPasses();

    // Scheduler (platform/runtime/Scheduler.cpp)
    static void KillRoutinesOf(MonoBehaviour* host);
    static void LeaveHost(CoroutineState* s);
};

// Object model entry points used across files
void DestroyNow(Object* obj);
void DestroySceneObjects(SceneData& s);
void CallSafely(Component* c, void (Component::*fn)());
void BeginBatch();
void EndBatch();

// Scenes
SceneData* FindScene(int handle);
SceneData& ActiveSceneData();
SceneData& PersistentScene();
SceneData* TargetSceneForNewObjects();
void RunSceneStep();
void LoadSceneNow(const std::string& name, int buildIndex, LoadSceneMode mode);
void BuildSceneNow(const std::string& name, int buildIndex, const SceneBuilder& builder, LoadSceneMode mode);
void UnloadSceneNow(int handle);

// Scheduler
void KillRoutine(CoroutineState* s);
void CancelInvokesOf(MonoBehaviour* host);
enum class InvokePass { BeforeFirstUpdate, AfterUpdate };
void RunInvokes(InvokePass pass);
void RunCoroutinePass();
void TakeNextFrameWaits();
void RunEndOfFrameWaits();
void RunFixedWaits();

} // namespace detail
} // namespace engine
