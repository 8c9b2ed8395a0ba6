// The sample's second hub scene, the island: joined to the town by a pair of doors, with a
// teleport zone and the stand where the learner picks the companion that then walks along.
#include "app/SampleScenes.h"

#include "core/CompanionSpawner.h"
#include "core/GameSignals.h"
#include "hub/interactables/HubInteractable.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/player/CompanionFollower.h"
#include "hub/player/PlayerController.h"
#include "hub/player/TriggerZone.h"
#include "lessons/SceneId.h"
#include "lessons/UserData.h"
#include "platform/log/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/physics/BoxCollider.h"

#include <memory>
#include <string>

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr auto Town = static_cast<int32_t>(SceneId::HubTown);
constexpr auto Island = static_cast<int32_t>(SceneId::HubIsland);

// Something the learner walks up to and uses: a trigger box the tap input finds.
GameObject* Usable(const std::string& name, Vector3 position) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(position);
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    return go;
}

SpawnPoint* Door(const std::string& name, Vector3 position, int32_t home, int32_t linked, Vector3 landing,
                 float facing) {
    auto* door = Usable(name, position)->AddComponent<SpawnPoint>();
    door->HomeScene = home;
    door->LinkedScene = linked;
    door->SpawnPosition = landing;
    door->SpawnRotation = {0, facing, 0};
    return door;
}

std::shared_ptr<engine::Prefab> CompanionPrefab() {
    return std::make_shared<engine::Prefab>("Companion", [](GameObject& go) {
        go.AddComponent<engine::NavMeshAgent>()->setSpeed(4.f);
        go.AddComponent<CompanionFollower>();
    });
}

} // namespace

void SampleScenes::AddIslandTrip(PlayerController* player) {
    // The door from the town square; one arrives back beside it, facing the square.
    Door("IslandDoor", {-8, 0, 6}, Town, Island, {-8, 0, 4}, 180.f);
    if (!player) return;
    auto* spawner = player->gameObject()->AddComponent<CompanionSpawner>();
    spawner->Companions.push_back({std::string(CompanionRecord::DefaultCompanionId), CompanionPrefab()});
}

void SampleScenes::BuildIsland(engine::Scene&) {
    BuildFlatGround("IslandGround", 10.f, "island");

    Door("TownDoor", {0, 0, 8}, Island, Town, {0, 0, 5}, 180.f);
    AddMeadow();

    // Using the stand picks the default companion, as the companion catalog would.
    auto* stand = Usable("CompanionStand", {4, 0, 2})->AddComponent<HubInteractable>();
    stand->Label = "Take the companion along";
    stand->OnInteract.AddListener(
        engine::Action<>([] { GameSignals::Message->Raise(std::string(CompanionSpawner::ResetCompanionMessage)); }));

    // A shortcut across the island.
    auto* portal = Usable("IslandPortal", {7, 0, -6});
    auto* exit = GameObject::Create("IslandPortalExit");
    exit->transform()->setPosition({-7, 0, -6});
    portal->AddComponent<TriggerZone>()->Destination = exit->transform();
}

} // namespace lh::app
