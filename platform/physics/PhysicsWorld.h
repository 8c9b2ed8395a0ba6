// The colliders and bodies taking part in physics, and the fixed step that moves bodies and sends
// trigger messages. Internal to platform/physics.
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
    // Whether a registered body is not kinematic (collision messages need one).
    static bool AnyDynamicBody();

    // After each fixed step: bodies, then the trigger pass and its messages.
    static void StepFixed();
};

} // namespace engine::physics
