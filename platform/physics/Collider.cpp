/*
 * Works out a collider's world bounds, closest point and body afresh on each call, and registers
 * it with PhysicsWorld while it is enabled.
 */
#include "platform/physics/Collider.h"

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Bounds Collider::bounds() const {
    physics::WorldShape s = WorldShapeNow();
    Bounds b;
    b.SetMinMax(s.aabbMin, s.aabbMax);
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return physics::ClosestPointOnShape(position, WorldShapeNow());
}

Rigidbody* Collider::attachedRigidbody() const {
    // Nothing is cached, so a new parent or a Rigidbody added later shows at the next call.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() { physics::PhysicsWorld::AddCollider(this); }
void Collider::OnDisable() { physics::PhysicsWorld::RemoveCollider(this); }

} // namespace engine
