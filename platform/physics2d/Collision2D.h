// What a 2D collision message carries, seen from the receiving side: the other collider, its body,
// object and transform, the relative velocity as the contact began, and the contact points.
#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards the receiving one.
    Vector2 normal;
};

class Collision2D {
public:
    // Null once destroyed (a handler may destroy the other object).
    Collider2D* collider() const { return collider_.get(); }
    Collider2D* otherCollider() const { return otherCollider_.get(); }
    Rigidbody2D* rigidbody() const { return rigidbody_.get(); }
    Rigidbody2D* otherRigidbody() const { return otherRigidbody_.get(); }
    GameObject* gameObject() const { return gameObject_.get(); }
    Transform* transform() const {
        GameObject* go = gameObject_.get();
        return go ? go->transform() : nullptr;
    }
    // The receiving side's velocity minus the other's at the start of the contact.
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    ContactPoint2D GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }

private:
    friend class physics2d::PhysicsWorld2D;
    Ref<Collider2D> collider_, otherCollider_;
    Ref<Rigidbody2D> rigidbody_, otherRigidbody_;
    Ref<GameObject> gameObject_;
    Vector2 relativeVelocity_{0, 0};
    std::vector<ContactPoint2D> contacts_;
};

} // namespace engine
