// Moves the first-person rig's physics body from the movement axes: walking, running, jumping and
// its own gravity, steered only while a contact grounds it.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/ICollisionReceiver.h"

namespace engine {
class Rigidbody;
}

namespace lh::creatures {

class RigidbodyPlayerMotor : public engine::MonoBehaviour, public engine::ICollisionReceiver {
public:
    float walkSpeed = 6.f;
    float runSpeed = 12.f; // while left shift is held
    float gravity = 10.f;
    float maxVelocityChange = 10.f; // per step and horizontal axis
    bool canJump = true;
    float jumpHeight = 2.f;
    bool groundTagOnly = true; // only ground-tagged contacts ground the body
    // Set by contacts after a step, read and cleared by the next FixedUpdate.
    bool grounded = false;
    engine::Ref<engine::Rigidbody> body;
    engine::Vector3 lastVelocity;
    engine::Vector3 velocityChange;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // The take-off speed that reaches jumpHeight under gravity.
    float CalculateJumpVerticalSpeed() const;
};

} // namespace lh::creatures
