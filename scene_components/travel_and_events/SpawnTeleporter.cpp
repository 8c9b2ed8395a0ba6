// The teleport routine.
#include "scene_components/travel_and_events/SpawnTeleporter.h"

#include <string>

#include "platform/log/Debug.h"
#include "scene_components/travel_and_events/PersistentSingleton.h"
#include "scene_components/travel_and_events/ScenePortal.h"
#include "scene_components/travel_and_events/ScreenFader.h"

namespace lh {

// Moves objects within the current scene through one shared component, made on a new game object
// when none is there. TeleportToSpawn looks up the portal's spawn point and asks for a fade; the
// TeleportTo overloads move without one. All of them end in TeleportRoutine, which holds
// isTeleporting from its start until it finishes.
SpawnTeleporter* SpawnTeleporter::Instance() {
    return persistent_singleton::Resolve(instance_, [] {
        auto* go = engine::GameObject::Create(std::string(ObjectName));
        auto* teleporter = go->AddComponent<SpawnTeleporter>();
        instance_ = teleporter;
        return teleporter;
    });
}

void SpawnTeleporter::Awake() { persistent_singleton::Claim(this); }

bool SpawnTeleporter::IsTeleporting() { return Instance()->isTeleporting; }

void SpawnTeleporter::TeleportToSpawn(ScenePortal* portal) {
    if (!portal) return;
    TravelSpawnPoint* point = FindSpawnPoint(portal->spawnId);
    if (!point) return;
    SpawnTeleporter* teleporter = Instance();
    // The position is read before the fade and passed by value, so the point may move or vanish
    // meanwhile without changing where the target lands.
    teleporter->StartCoroutine(teleporter->TeleportRoutine(portal->player, point->transform()->position(), true));
}

void SpawnTeleporter::TeleportTo(engine::GameObject* target, engine::Transform* destination) {
    // Checked before Instance is called, so a missing destination starts no routine and creates no
    // teleporter.
    if (!destination) {
        engine::Debug::LogWarning("A teleport has no destination");
        return;
    }
    TeleportTo(target, destination->position());
}

void SpawnTeleporter::TeleportTo(engine::GameObject* target, engine::Vector3 position) {
    SpawnTeleporter* teleporter = Instance();
    teleporter->StartCoroutine(teleporter->TeleportRoutine(target, position, false));
}

TravelSpawnPoint* SpawnTeleporter::FindSpawnPoint(TravelSpawnId id) { return TravelSpawnPoint::Find(id); }

engine::Coroutine SpawnTeleporter::TeleportRoutine(engine::Ref<engine::GameObject> target, engine::Vector3 position,
                                                   bool fade) {
    isTeleporting = true;
    if (fade) {
        // Index 0 is the primary group, the first one FadeIn tests, so the same group is cleared
        // after the move.
        engine::CoroutineHandle fadeOut = StartCoroutine(ScreenFader::FadeOut(0));
        co_await fadeOut;
    }
    if (!target) {
        engine::Debug::LogWarning(std::string(NoTargetWarning));
        isTeleporting = false;
        co_return;
    }
    target->transform()->setPosition(position);
    if (fade) {
        engine::CoroutineHandle fadeIn = StartCoroutine(ScreenFader::FadeIn());
        co_await fadeIn;
    }
    // Cleared only after the fade-in, so IsTeleporting covers the whole transition and not just
    // the move.
    isTeleporting = false;
}

} // namespace lh
