// A trigger that, after a delay, puts an object of the chosen layers back at a respawn point,
// telling the object's respawn listeners first.
#pragma once

#include <optional>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class RespawnTeleport : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    engine::Ref<engine::Collider> triggerCollider;
    engine::LayerMask layers;
    engine::Ref<engine::GameObject> respawnEffect; // switched on when a respawn starts
    engine::Ref<engine::GameObject> arrivalEffect; // switched on when the object is put back
    engine::Ref<engine::Transform> respawnPoint;   // without it nothing happens
    float respawnDelay = 0.f;
    // Built in Start; a respawn before that waits one frame.
    std::optional<engine::WaitForSeconds> wait;

    void Awake() override;
    void Start() override { wait.emplace(respawnDelay); }
    // Each accepted entry starts its own respawn; several may run at once.
    void OnTriggerEnter(engine::Collider* other) override;
    // Ends without moving when the target is gone by the end of the wait.
    engine::Coroutine RespawnRoutine(engine::Ref<engine::GameObject> target);
};

} // namespace lh
