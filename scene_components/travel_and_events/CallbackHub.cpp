// The hub's queue, registrations, captures and restores.
#include "scene_components/travel_and_events/CallbackHub.h"

#include <algorithm>
#include <exception>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "scene_components/travel_and_events/PersistentSingleton.h"
#include "scene_components/travel_and_events/SceneStateId.h"

namespace lh {

void CallbackHub::Store(CallbackHub* hub) {
    instance_ = hub;
    if (hub) isShuttingDown = false;
}

CallbackHub* CallbackHub::Instance() {
    CallbackHub* hub = persistent_singleton::Resolve(instance_, [] { return Create(); });
    if (hub && isShuttingDown) isShuttingDown = false; // a found one is stored now
    return hub;
}

CallbackHub* CallbackHub::Create() {
    auto* go = engine::GameObject::Create(std::string(ObjectName));
    engine::Object::DontDestroyOnLoad(go);
    // Awake finds and stores it.
    auto* hub = go->AddComponent<CallbackHub>();
    Store(hub);
    return hub;
}

// Marked to survive loads like the other services: a hub placed in a scene would otherwise die
// in the very load whose states it holds.
void CallbackHub::Awake() { persistent_singleton::Claim(this); }

void CallbackHub::OnDestroy() {
    if (instance_.get() == this) isShuttingDown = true;
}

void CallbackHub::Update() {
    if (pendingActions.empty()) return;
    // Swapped out first: what these actions queue runs at the next update instead of being lost.
    std::vector<std::function<void()>> due;
    due.swap(pendingActions);
    for (auto& action : due) {
        try {
            action();
        } catch (...) { engine::Debug::LogException(std::current_exception()); }
    }
}

void CallbackHub::Register(ISceneStateful* obj) {
    if (!obj) return;
    const SceneStateId* id = obj->StateId();
    if (!id || id->id.empty()) return;
    if (CallbackHub* hub = Instance()) hub->RegisterDeferred(obj);
}

void CallbackHub::RegisterDeferred(ISceneStateful* obj) {
    engine::Ref<ISceneStateful> ref(obj);
    Queue([this, ref] {
        if (!ref) return;
        if (std::find(registered.begin(), registered.end(), ref) == registered.end()) registered.push_back(ref);
    });
}

void CallbackHub::Unregister(ISceneStateful* obj) {
    if (isShuttingDown || !obj) return;
    if (CallbackHub* hub = Instance()) hub->UnregisterDeferred(obj);
}

void CallbackHub::UnregisterDeferred(ISceneStateful* obj) {
    // Compared by address: the object may be gone by the time the action runs.
    const void* key = obj;
    Queue([this, key] {
        std::erase_if(registered, [key](const engine::Ref<ISceneStateful>& r) {
            return !r || static_cast<const void*>(r.get()) == key;
        });
    });
}

void CallbackHub::CaptureAll() {
    if (CallbackHub* hub = Instance()) hub->CaptureAllNow();
}

void CallbackHub::CaptureAllNow() {
    std::vector<engine::Ref<ISceneStateful>> snapshot = registered;
    for (auto& r : snapshot)
        if (ISceneStateful* obj = r.get()) CaptureOne(obj);
}

void CallbackHub::Capture(ISceneStateful* obj) {
    if (CallbackHub* hub = Instance()) hub->CaptureOne(obj);
}

void CallbackHub::CaptureOne(ISceneStateful* obj) {
    if (!obj) return;
    const SceneStateId* id = obj->StateId();
    if (!id || id->mode == SceneStateMode::None || id->mode == SceneStateMode::RestoreOnly || id->id.empty()) return;
    savedStates.insert_or_assign(id->id, obj->CaptureState());
}

void CallbackHub::RestoreAll() {
    if (CallbackHub* hub = Instance()) hub->RestoreAllDeferred();
}

void CallbackHub::RestoreAllDeferred() {
    Queue([this] { RestoreAllNow(); });
}

void CallbackHub::RestoreAllNow() {
    std::vector<engine::Ref<ISceneStateful>> snapshot = registered;
    for (auto& r : snapshot) {
        ISceneStateful* obj = r.get();
        if (!obj) continue; // destroyed since it registered
        const SceneStateId* id = obj->StateId();
        if (!id || id->mode == SceneStateMode::None || id->mode == SceneStateMode::CaptureOnly || id->id.empty())
            continue;
        auto it = savedStates.find(id->id);
        if (it == savedStates.end()) continue;
        obj->RestoreState(it->second);
    }
}

void CallbackHub::ClearRegistered() {
    if (CallbackHub* hub = Instance()) hub->registered.clear();
}

} // namespace lh
