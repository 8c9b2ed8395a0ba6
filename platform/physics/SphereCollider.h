// A sphere collider: centre in local space and a radius scaled by the largest axis of the object.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    physics::WorldShape WorldShapeNow() const override;
    bool LocalShape(const Vector3& scale, physics::WorldShape& out) const override;
};

} // namespace engine
