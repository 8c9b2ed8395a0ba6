/*
 * Holds what game code asks of a body until the next fixed step. Forces and a move target wait in
 * pending fields until the Take methods hand them over and clear them, while impulses change
 * velocity on the spot. Enabling or disabling the component adds the body to the physics world or
 * removes it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::setFreezeRotation(bool value) {
    const auto bits = static_cast<int32_t>(constraints);
    const auto rotation = static_cast<int32_t>(RigidbodyConstraints::FreezeRotation);
    // Only the three rotation bits change, so position freezes survive: clearing on FreezeAll
    // gives 126 & ~112 = 14, FreezePosition.
    constraints = static_cast<RigidbodyConstraints>(value ? bits | rotation : bits & ~rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    float m = mass > 0.f ? mass : 1.f;
    switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    pendingPosition_ = p;
    hasPendingPosition_ = true;
}

void Rigidbody::OnEnable() { physics::PhysicsWorld::AddBody(this); }
void Rigidbody::OnDisable() { physics::PhysicsWorld::RemoveBody(this); }

Vector3 Rigidbody::TakeAcceleration() {
    Vector3 a = pendingAcceleration_;
    pendingAcceleration_ = Vector3::zero();
    return a;
}

bool Rigidbody::TakeMove(Vector3& target) {
    if (!hasPendingPosition_) return false;
    hasPendingPosition_ = false;
    target = pendingPosition_;
    return true;
}

} // namespace engine
