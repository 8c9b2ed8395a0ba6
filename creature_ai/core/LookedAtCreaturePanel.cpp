/*
 * Casts a ray forward each time the base panel's Update calls Look, and hands the creature it
 * meets to the panel. The tag and the creature system must both sit on the object of the collider
 * hit.
 */
#include "creature_ai/core/LookedAtCreaturePanel.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lh::creatures {

void LookedAtCreaturePanel::Look() {
    engine::RaycastHit hit;
    const engine::Transform* self = transform();
    if (!engine::Physics::Raycast(self->position(), self->forward(), hit, static_cast<float>(lookRange))) return;
    engine::GameObject* other = hit.collider() ? hit.collider()->gameObject() : nullptr;
    if (!other || !other->CompareTag(creatureTagFilter)) return;
    auto* creature = other->GetComponent<CreatureAiSystem>();
    if (!creature) return;
    shownCreature = creature;
    ShowCreature(*creature);
    // Each frame with a hit restarts the countdown, so the panel hides only after hideSeconds
    // without one.
    panelTimer = 0.f;
}

} // namespace lh::creatures
