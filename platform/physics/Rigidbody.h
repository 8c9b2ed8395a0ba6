// A 3D rigid body on Bullet: dynamic (moved by the solver and written back to its transform),
// kinematic (moved by its transform or MovePosition, pushing dynamic bodies) or neither on a
// collider alone (static). Its colliders are those on its object and its children without a body
// of their own. The fields are read into the world before each fixed step and read back after it,
// so a value set in a collision handler decides the next step.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// The engine's flags.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity{0, 0, 0};
    // Radians per second, world axes.
    Vector3 angularVelocity{0, 0, 0};
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    bool freezeRotation() const { return HasFlag(constraints, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool value);

    Vector3 position() const;
    // Force and acceleration act over the next fixed step; impulse and velocity change at once. A
    // mass of 0 or less counts as 1.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Taken at the next fixed step: a kinematic body travels there during the step (pushing what it
    // meets), a dynamic one is placed there.
    void MovePosition(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

public: // read by the physics world before each step
    Vector3 TakeAcceleration();
    bool TakeMove(Vector3& target);

private:
    Vector3 pendingAcceleration_{0, 0, 0};
    Vector3 pendingPosition_{0, 0, 0};
    bool hasPendingPosition_ = false;
};

} // namespace engine
