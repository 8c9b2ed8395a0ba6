#include "platform/physics/Rigidbody.h"

#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Vector3 Rigidbody::position() const { return transform()->position(); }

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

void Rigidbody::StepFixed(float dt) {
    if (hasPendingPosition_) {
        hasPendingPosition_ = false;
        transform()->setPosition(pendingPosition_);
    }
    if (isKinematic) {
        pendingAcceleration_ = Vector3::zero();
        return;
    }
    Vector3 accel = pendingAcceleration_;
    pendingAcceleration_ = Vector3::zero();
    if (useGravity) accel += Physics::gravity;
    velocity += accel * dt;
    if (drag > 0.f) velocity *= 1.f / (1.f + drag * dt);
    transform()->setPosition(transform()->position() + velocity * dt);
}

} // namespace engine
