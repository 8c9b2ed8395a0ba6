// What a collision message tells: the other side's object, transform, collider and body, how fast
// the two met, and where they touch.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, seen from the receiving side: the normal points out of the other
// collider towards this one.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float separation = 0.f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

class Collision {
public:
    Collision() = default;
    Collision(Collider* other, Rigidbody* otherBody, GameObject* otherObject, Vector3 relativeVelocity);

    // Null once the other side is destroyed.
    GameObject* gameObject() const { return gameObject_.get(); }
    Collider* collider() const { return collider_.get(); }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    // The other body's transform, or the other collider's when it has no body.
    Transform* transform() const;
    // The other side's velocity minus this side's, as the contact began.
    Vector3 relativeVelocity{0, 0, 0};

    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // A zero point past the end.
    ContactPoint GetContact(int index) const;
    void setContacts(std::vector<ContactPoint> value) { contacts_ = std::move(value); }

private:
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    Ref<GameObject> gameObject_;
    std::vector<ContactPoint> contacts_;
};

} // namespace engine
