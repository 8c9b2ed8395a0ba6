// Entry, exit and the push.
#include "scene_components/travel_and_events/CharacterPusher.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace lh {
namespace {

bool InLayers(engine::LayerMask layers, const engine::Collider* other) {
    return other && engine::IsAlive(other->gameObject()) && layers.Contains(other->gameObject()->layer());
}

} // namespace

// The newest controller to enter replaces the stored one; an accepted collider without a
// controller changes nothing.
void CharacterPusher::OnTriggerEnter(engine::Collider* other) {
    if (!InLayers(layers, other)) return;
    if (auto* controller = other->gameObject()->GetComponent<engine::CharacterController>()) character = controller;
}

// Compares game objects, so the exit of a character that was since replaced leaves the current one
// stored.
void CharacterPusher::OnTriggerExit(engine::Collider* other) {
    if (!InLayers(layers, other) || !character) return;
    if (other->gameObject() == character->gameObject()) character = nullptr;
}

void CharacterPusher::Push(const engine::Vector3& delta) {
    // Squared length spares a root: a step of 0.5 gives 0.25 and moves the character, a step of 1
    // does not.
    if (character && delta.sqrMagnitude() < 1.f) character->Move(delta);
}

} // namespace lh
