/*
 * Turns a left click into damage on the creature under the mouse pointer. Awake takes the camera
 * from the same object, and Update casts a ray from it through the pointer; without a camera, or
 * without a creature system on the object hit, the click does nothing.
 */
#include "creature_ai/demo/ClickDamageTester.h"

#include <optional>

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace lh::creatures {

void ClickDamageTester::Awake() { clickCamera = GetComponent<engine::Camera>(); }

void ClickDamageTester::Update() {
    // True only in the frame of the press, so holding the button down deals damage once.
    if (!engine::Input::GetMouseButtonDown(0) || !clickCamera) return;
    const engine::InputVector3 mouse = engine::Input::mousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(clickCamera->ScreenPointToRay({mouse.x, mouse.y, 0.f}), hit, ClickRange)) return;
    engine::GameObject* other = hit.collider() ? hit.collider()->gameObject() : nullptr;
    auto* creature = other ? other->GetComponent<CreatureAiSystem>() : nullptr;
    if (!creature) return;
    // The attacker is optional; when it is unset, a null transform is passed on.
    creature->Damage(clickDamage, std::nullopt, attacker ? attacker->transform() : nullptr, DeathForce, false);
}

} // namespace lh::creatures
