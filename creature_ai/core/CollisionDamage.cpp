/*
 * Turns the start of a contact into a single non-critical hit, naming this object's transform as
 * the attacker and leaving the attacker type empty.
 */
#include "creature_ai/core/CollisionDamage.h"

#include <optional>

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/physics/Collision.h"

namespace lh::creatures {

void CollisionDamage::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    if (auto* creature = other->GetComponent<CreatureAiSystem>())
        creature->Damage(damage, std::nullopt, transform(), DeathForce, false);
}

} // namespace lh::creatures
