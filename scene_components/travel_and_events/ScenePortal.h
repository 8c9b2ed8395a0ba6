// A portal that starts stand-alone travel (a load, a visit or a teleport) when its player enters
// it or presses the button inside it.
#pragma once

#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/ITriggerReceiver.h"
#include "scene_components/travel_and_events/SceneTravelLoader.h"
#include "scene_components/travel_and_events/TravelSpawnPoint.h"

namespace lh {

// A portal with Inert travels neither on entry nor by button or Use.
enum class PortalActivation : int32_t { Manual = 0, OnEnter = 1, Inert = 2 };

class ScenePortal : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    engine::Ref<engine::GameObject> player; // the only object that uses the portal
    PortalTravelKind travelKind = PortalTravelKind::Load;
    std::string sceneName;
    TravelSpawnId spawnId = TravelSpawnId::Start;
    engine::Ref<engine::Transform> destination; // for Teleport
    PortalActivation activation = PortalActivation::Manual;
    bool playerInside = false; // between the player's entry and exit; travel does not reset it

    // Entry marks the player inside; an OnEnter portal travels unless a fade or a load runs.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // Manual portals travel on key 350 (Joystick1Button0) while the player is inside.
    void Update() override;
    void Use();
    void SetPlayerInside();
    // Teleport: to `destination` without fade; otherwise the loader's load routine.
    void Travel();

private:
    bool IsPlayer(const engine::Collider* other) const;
};

} // namespace lh
