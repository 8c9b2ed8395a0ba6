// A capsule collider along one local axis (direction 0 = X, 1 = Y, 2 = Z); the height includes
// both end caps, so a height below twice the radius gives a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    physics::WorldShape WorldShapeNow() const override;
    bool LocalShape(const Vector3& scale, physics::WorldShape& out) const override;
};

} // namespace engine
