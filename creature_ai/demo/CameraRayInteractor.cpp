/*
 * Damages the creature in front of a ray while the left mouse button is held. Update waits for the
 * interval, builds the ray by mode, looks for a creature on the collider's object, then shows and
 * applies a random damage. Only a damaged creature resets the timer; the earlier returns leave it
 * running.
 */
#include "creature_ai/demo/CameraRayInteractor.h"

#include <optional>

#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

void CameraRayInteractor::Update() {
    rayTimer += engine::Time::deltaTime();
    if (rayTimer < rayInterval || !engine::Input::GetMouseButton(0)) return;

    if (rayMode == 0 && rayCamera) {
        ray = rayCamera->ViewportPointToRay({0.5f, 0.5f, 0.f});
    } else if (rayMode == 1 && rayOrigin) {
        const engine::Transform* origin = rayOrigin->transform();
        // Raises the start by half the y scale: an origin at height 0 with a scale of 2 casts from
        // height 1.
        ray = engine::Ray(origin->position() + engine::Vector3{0.f, origin->localScale().y * 0.5f, 0.f},
                          origin->forward());
    } else {
        return;
    }
    if (!engine::Physics::Raycast(ray, hit, rayRange)) return;
    engine::GameObject* other = hit.collider() ? hit.collider()->gameObject() : nullptr;
    auto* creature = other ? other->GetComponent<CreatureAiSystem>() : nullptr;
    if (!creature) return;

    // The integer Range excludes its upper bound, hence the + 1: Range(5, 11) yields 5 to 10.
    const int32_t damage = engine::Random::Range(minDamage, maxDamage + 1);
    if (CombatTextManager* texts = CombatTextManager::Instance.get()) {
        engine::Vector3 at = hit.transform()->position() - engine::Vector3{0.f, 0.25f, 0.f};
        if (rayMode == 1) at = creature->aimPoint ? creature->aimPoint->position() : creature->transform()->position();
        texts->CreateCombatTextAtPosition(damage, at, false, false, false);
    }
    // Passes the top of this hierarchy, so a camera nested under a player object hands over the
    // player's transform.
    creature->Damage(damage, std::nullopt, transform()->root(), DeathForce, false);
    rayTimer = 0.f;
}

} // namespace lh::creatures
