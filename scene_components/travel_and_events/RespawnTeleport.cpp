// The respawn: listeners, effects, the wait and the move.
#include "scene_components/travel_and_events/RespawnTeleport.h"

#include <vector>

#include "scene_components/travel_and_events/LayerTriggerZone.h"
#include "scene_components/travel_and_events/RespawnListener.h"

namespace lh {

// A trigger entry that passes the layer filter starts one coroutine per entering object. It tells
// the respawn listeners under that object, switches on the start effect, waits, and then copies
// the respawn point's position and rotation to the object.
void RespawnTeleport::Awake() { triggerCollider = TakeTriggerCollider(*this); }

void RespawnTeleport::OnTriggerEnter(engine::Collider* other) {
    if (LayerTriggerZone::Accepts(layers, other)) StartCoroutine(RespawnRoutine(other->gameObject()));
}

engine::Coroutine RespawnTeleport::RespawnRoutine(engine::Ref<engine::GameObject> target) {
    if (!respawnPoint || !target) co_return;
    std::vector<engine::Ref<RespawnListener>> listeners;
    // The listeners are gathered as Refs before the first call, so one destroyed by another's
    // OnRespawn reads as null below and is skipped.
    for (RespawnListener* l : target->GetComponentsInChildren<RespawnListener>()) listeners.emplace_back(l);
    for (auto& l : listeners)
        if (l) l->OnRespawn(this);
    if (respawnEffect) respawnEffect->SetActive(true);
    if (wait) {
        engine::WaitForSeconds delay = *wait;
        co_await delay;
    } else {
        co_await engine::NextFrame{};
    }
    // Either object may have been destroyed during the wait, so the opening check is repeated
    // before both are used.
    if (!target || !respawnPoint) co_return;
    if (arrivalEffect) arrivalEffect->SetActive(true);
    target->transform()->setPosition(respawnPoint->position());
    target->transform()->setRotation(respawnPoint->rotation());
}

} // namespace lh
