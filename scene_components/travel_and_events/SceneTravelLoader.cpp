// The load routine and the loader's start-up.
#include "scene_components/travel_and_events/SceneTravelLoader.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/scene/SceneManager.h"
#include "scene_components/travel_and_events/CallbackHub.h"
#include "scene_components/travel_and_events/PersistentSingleton.h"
#include "scene_components/travel_and_events/ScenePortal.h"
#include "scene_components/travel_and_events/ScreenFader.h"

namespace lh {

// Runs scene travel on one shared component. Travel, Reload and ReloadAfter all lead to
// LoadRoutine, which captures registered states, fades out, loads, places the spawn point's
// target, raises the arrival event and fades in. The current scene, its name and the spawn id form
// the record that Reload returns to; a Visit leaves that record alone, so a reload after it goes
// back to the earlier scene.
SceneTravelLoader* SceneTravelLoader::Instance() {
    return persistent_singleton::Resolve(instance_, [] { return Create(); });
}

SceneTravelLoader* SceneTravelLoader::Create() {
    auto* go = engine::GameObject::Create(std::string(ObjectName));
    auto* loader = go->AddComponent<SceneTravelLoader>();
    instance_ = loader;
    return loader;
}

void SceneTravelLoader::Awake() {
    // A loader whose claim fails stops here, so it neither moves a target nor touches the screen.
    if (!persistent_singleton::Claim(this)) return;
    if (TravelSpawnPoint* point = defaultSpawnPoint.get()) {
        PlaceAtSpawnPoint(point);
        // FadeIn picks the first group above 0.1 alpha, so the primary group is made opaque first
        // to be the one that fades.
        ScreenFader::SetAlpha(1.f);
        StartCoroutine(ScreenFader::FadeIn());
        point->onArrived.Invoke();
        // No scene is recorded on this path; the name stays empty and Reload falls back to the
        // active scene.
        return;
    }
    currentScene = engine::SceneManager::GetActiveScene();
    currentSceneName = currentScene.name();
    currentSpawnId = TravelSpawnId::Start;
}

bool SceneTravelLoader::IsLoading() { return Instance()->isLoading; }

void SceneTravelLoader::Reload(bool /*flag*/) {
    SceneTravelLoader* loader = Instance();
    std::string name = loader->currentSceneName;
    if (name.empty()) name = engine::SceneManager::GetActiveScene().name();
    loader->StartCoroutine(
        loader->LoadRoutine(name, loader->currentSpawnId, static_cast<int32_t>(PortalTravelKind::Load)));
}

// The scene name and spawn id are read by Reload when the delay is over, so an arrival recorded
// during the wait decides what is reloaded.
void SceneTravelLoader::ReloadAfter(float delay, bool flag) {
    SceneTravelLoader* loader = Instance();
    loader->StartCoroutine(loader->DelayedCall(
        delay, [](bool f) { Reload(f); }, flag));
}

void SceneTravelLoader::Travel(ScenePortal* portal) {
    if (!portal) return;
    SceneTravelLoader* loader = Instance();
    // The portal's values are copied into the coroutine's parameters, because the portal itself
    // may be unloaded with its scene before the routine ends.
    loader->StartCoroutine(
        loader->LoadRoutine(portal->sceneName, portal->spawnId, static_cast<int32_t>(portal->travelKind)));
}

TravelSpawnPoint* SceneTravelLoader::FindSpawnPointById(TravelSpawnId id) { return Instance()->FindSpawnPoint(id); }

TravelSpawnPoint* SceneTravelLoader::FindSpawnPoint(TravelSpawnId id) { return TravelSpawnPoint::Find(id); }

void SceneTravelLoader::PlaceAtSpawnPoint(TravelSpawnPoint* point) {
    if (!point) {
        engine::Debug::LogWarning(std::string(NoPlacementWarning));
        return;
    }
    engine::GameObject* target = point->target.get();
    if (!target) {
        engine::Debug::LogWarning(std::string(NoTargetWarning) + point->gameObject()->name());
        return;
    }
    target->transform()->setPosition(point->transform()->position());
    target->transform()->setRotation(point->transform()->rotation());
}

void SceneTravelLoader::RecordArrival(TravelSpawnPoint* point) {
    // The scene comes from the point that was found, not from the name that was requested.
    currentScene = point->gameObject()->scene();
    currentSceneName = currentScene.name();
    currentSpawnId = point->spawnId;
}

void SceneTravelLoader::OnArrived(int32_t kind, TravelSpawnPoint* point) {
    if (!point) {
        engine::Debug::LogWarning(std::string(NoArrivalWarning));
        return;
    }
    if (kind == static_cast<int32_t>(PortalTravelKind::Load)) RecordArrival(point);
}

engine::Coroutine SceneTravelLoader::LoadRoutine(std::string sceneName, TravelSpawnId spawnId, int32_t kind) {
    // Stays set through the fade-in, so an OnEnter portal the player is placed in does not start
    // another trip.
    isLoading = true;
    CallbackHub::CaptureAll();
    // Index 1 selects the loading group, which stays opaque while the scene loads.
    engine::CoroutineHandle fadeOut = StartCoroutine(ScreenFader::FadeOut(1));
    co_await fadeOut;

    CallbackHub::ClearRegistered();
    // A name the engine cannot load is reported by it; the routine goes on in the current scene.
    if (auto op = engine::SceneManager::LoadSceneAsync(sceneName)) {
        engine::AsyncOperation* operation = op.get(); // the local keeps it alive (see AsyncSceneLoader)
        co_await engine::WaitUntil{[operation] { return operation->isDone(); }};
    }

    // Runs at the hub's next update, after the new scene's objects have registered.
    CallbackHub::Instance()->RestoreAllDeferred();
    // The search must follow the load for the new scene's points to be found. Without a point
    // there are warnings and no arrival event, but the screen still fades back in.
    TravelSpawnPoint* point = FindSpawnPoint(spawnId);
    PlaceAtSpawnPoint(point);
    OnArrived(kind, point);
    if (point) point->onArrived.Invoke();
    engine::CoroutineHandle fadeIn = StartCoroutine(ScreenFader::FadeIn());
    co_await fadeIn;

    isLoading = false;
}

engine::Coroutine SceneTravelLoader::DelayedCall(float seconds, std::function<void(bool)> action, bool argument) {
    co_await engine::WaitForSeconds{seconds};
    if (action) action(argument);
}

} // namespace lh
