// The one Bullet dynamics world of the runtime: every solid collider and body mirrored into it
// (static colliders, kinematic bodies moved by their transforms, dynamic bodies written back),
// stepped after each FixedUpdate, and the contacts it found for the collision messages. Internal to
// platform/physics; joints (ragdolls) reach the Bullet bodies through BodyOf.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/physics/Collision.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace engine::physics {

// One touching pair of colliders after a step; side a has the lower instance id. The normal points
// from b to a.
struct ContactRecord {
    int idA = 0, idB = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Ref<GameObject> goA, goB;
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0}; // as they met
    std::vector<ContactPoint> points;               // as side a sees them
};

class RigidBodyWorld {
public:
    // Engine values: the relative speed below which nothing bounces, and how close two surfaces
    // count as touching.
    static constexpr float BounceThreshold = 2.f;
    static constexpr float ContactOffset = 0.01f;

    // Brings the world up to the scene (made on first use), steps it by dt and writes the dynamic
    // bodies back to their transforms. `colliders`: the participating ones now, in instance-id
    // order (PhysicsWorld::Colliders).
    static void Step(float dt, const std::vector<Collider*>& colliders);
    // The touching pairs of the last step, sorted by (idA, idB).
    static const std::vector<ContactRecord>& Contacts();

    // Null before the first step of the runtime.
    static btDiscreteDynamicsWorld* Existing();
    // The Bullet body of a rigid body as of the last step; null when it is not in the world.
    static btRigidBody* BodyOf(const Rigidbody& body);
    // How many times the world has made the body's Bullet body (0 when it is not in the world).
    static uint32_t BuildOf(const Rigidbody& body);
};

} // namespace engine::physics
