/*
 * Moves a rigidbody from the input axes by velocity changes, with gravity applied here instead of
 * by the engine. FixedUpdate steers and jumps while grounded is set, then clears it;
 * OnCollisionStay sets it again during the physics step if contact lasts. Leaving the ground
 * therefore needs no exit event.
 */
#include "creature_ai/demo/RigidbodyPlayerMotor.h"

#include <cmath>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/demo/DemoTexts.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace lh::creatures {

void RigidbodyPlayerMotor::Awake() {
    body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    body->setFreezeRotation(true);
    body->useGravity = false;
}

void RigidbodyPlayerMotor::FixedUpdate() {
    if (!body) return;
    if (grounded) {
        engine::Vector3 target = transform()->TransformDirection(
            {engine::Input::GetAxis(DemoTexts::HorizontalAxis), 0.f, engine::Input::GetAxis(DemoTexts::VerticalAxis)});
        target = target * (engine::Input::GetKey(engine::KeyCode::LeftShift) ? runSpeed : walkSpeed);

        lastVelocity = body->velocity;
        engine::Vector3 change = target - lastVelocity;
        // Limits the correction per step: with a maxVelocityChange of 10, a needed change of 14 is
        // cut to 10.
        change.x = engine::Mathf::Clamp(change.x, -maxVelocityChange, maxVelocityChange);
        change.z = engine::Mathf::Clamp(change.z, -maxVelocityChange, maxVelocityChange);
        // The vertical speed is left to gravity and the jump.
        change.y = 0.f;
        velocityChange = change;
        body->AddForce(change, engine::ForceMode::VelocityChange);

        if (canJump && engine::Input::GetButton(DemoTexts::JumpButton))
            body->velocity = {lastVelocity.x, CalculateJumpVerticalSpeed(), lastVelocity.z};
    }
    // Multiplying by mass makes the acceleration equal gravity for a body of any mass.
    body->AddForce({0.f, -gravity * body->mass, 0.f}, engine::ForceMode::Force);
    grounded = false;
}

void RigidbodyPlayerMotor::OnCollisionStay(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!groundTagOnly || (other && other->CompareTag(CreatureTexts::SurfaceTagA))) grounded = true;
}

// The take-off speed that reaches jumpHeight: height 2 under gravity 10 gives the root of 40,
// about 6.3.
float RigidbodyPlayerMotor::CalculateJumpVerticalSpeed() const { return std::sqrt(2.f * jumpHeight * gravity); }

} // namespace lh::creatures
