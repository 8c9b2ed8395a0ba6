// What a collision message tells: the other side's object, collider and body, and how fast the
// two met.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class Collision {
public:
    Collision() = default;
    Collision(Collider* other, Rigidbody* otherBody, GameObject* otherObject, Vector3 relativeVelocity);

    // Null once the other side is destroyed.
    GameObject* gameObject() const { return gameObject_.get(); }
    Collider* collider() const { return collider_.get(); }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    Vector3 relativeVelocity{0, 0, 0};

private:
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    Ref<GameObject> gameObject_;
};

} // namespace engine
