// Layer tests of the front-ends.
#include "scene_components/travel_and_events/AudioPlayerFrontEnds.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace lh {

// Liveness is tested first, so layer() is not read from a destroyed object.
bool LayerInMask(engine::LayerMask mask, const engine::GameObject* go) {
    return engine::IsAlive(go) && mask.Contains(go->layer());
}

// Play still applies the once flag and the cooldown, so a matching contact may stay silent.
void CollisionAudioPlayer::Answer(const engine::Collision& collision) {
    if (LayerInMask(layers, collision.gameObject())) Play();
}

void TriggerAudioPlayer::Answer(engine::Collider* other) {
    if (other && LayerInMask(layers, other->gameObject())) Play();
}

void LayerNameSetter::Awake() {
    if (engine::LayerMask::LayerToName(gameObject()->layer()) == FromLayerName)
        gameObject()->setLayer(engine::LayerMask::NameToLayer(ToLayerName));
    if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger = true;
    // This override does not run the base Awake, so it must take the dispatcher itself.
    TakeDispatcher();
}

} // namespace lh
