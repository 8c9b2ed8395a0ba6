// The colliders and bodies taking part in physics, and the fixed step that moves bodies (on Bullet)
// and sends trigger and collision messages. Internal to platform/physics.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::physics {

class PhysicsWorld {
public:
    static void AddCollider(Collider* c);
    static void RemoveCollider(Collider* c);
    static void AddBody(Rigidbody* b);
    static void RemoveBody(Rigidbody* b);

    // Live participating colliders in instance-id order (a fresh snapshot in `out`).
    static void Colliders(std::vector<Collider*>& out);
    // Live enabled bodies in instance-id order.
    static void Bodies(std::vector<Rigidbody*>& out);
    // Grows whenever a body joins or leaves.
    static uint64_t BodiesVersion();
    // Whether a registered body is not kinematic (collision messages need one).
    static bool AnyDynamicBody();

    // After each fixed step: the rigid-body world, then the trigger pass and its messages, then the
    // collision messages.
    static void StepFixed();
};

} // namespace engine::physics
