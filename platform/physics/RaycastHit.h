// What a ray or a sweep hit: the point, the surface normal, the distance along the query and the
// collider (held weakly: it reads null once destroyed).
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0.f;
    int triangleIndex = -1;

    Collider* collider() const { return collider_.get(); }
    Transform* transform() const;
    Rigidbody* rigidbody() const;

    Ref<Collider> collider_;
};

} // namespace engine
