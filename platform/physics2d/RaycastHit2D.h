// What a 2D query hit: the collider (held weakly: it reads null once destroyed), the point, the
// normal and how far along the query; false when nothing was hit.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0.f;
    float fraction = 0.f;

    Collider2D* collider() const { return collider_.get(); }
    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
    explicit operator bool() const { return collider_.get() != nullptr; }

    Ref<Collider2D> collider_;
};

} // namespace engine
