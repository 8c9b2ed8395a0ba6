// A rigid body as far as the system needs one: it makes its colliders count for trigger messages,
// and non-kinematic bodies fall under gravity and keep their velocity in the fixed step (there is
// no contact solver: bodies pass through other colliders).
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity{0, 0, 0};
    float mass = 1.f;
    float drag = 0.f;

    Vector3 position() const;
    // Force and acceleration act over the next fixed step; impulse and velocity change at once. A
    // mass of 0 or less counts as 1.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Taken at the next fixed step.
    void MovePosition(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

public: // stepped by the physics world
    void StepFixed(float dt);

private:
    Vector3 pendingAcceleration_{0, 0, 0};
    Vector3 pendingPosition_{0, 0, 0};
    bool hasPendingPosition_ = false;
};

} // namespace engine
