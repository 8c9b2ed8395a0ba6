/*
 * Polls one key each frame and, on the press, gathers colliders in a sphere, narrows them to
 * creatures inside a forward cone and damages those.
 */
#include "creature_ai/demo/ConeAttackKey.h"

#include <optional>

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lh::creatures {

void ConeAttackKey::Update() {
    if (!engine::Input::GetKeyDown(coneKey)) return;
    engine::Transform* self = transform();
    const engine::Vector3 origin = self->position();
    const engine::Vector3 forward = self->forward();
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(origin, static_cast<float>(coneRadius), coneMask.value)) {
        engine::GameObject* other = collider->gameObject();
        auto* creature = other ? other->GetComponent<CreatureAiSystem>() : nullptr;
        if (!creature) continue;
        const engine::Vector3 direction = collider->transform()->position() - origin;
        // The angle is taken in three dimensions, so height differences count too. At a coneAngle
        // of 45, a creature 45 degrees off is hit and one at 46 is not, making the cone 90 degrees
        // wide.
        if (engine::Vector3::Angle(forward, direction) <= static_cast<float>(coneAngle))
            creature->Damage(coneDamage, std::nullopt, self, DeathForce, false);
    }
}

} // namespace lh::creatures
