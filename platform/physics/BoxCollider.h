// A box collider: centre and size in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    physics::WorldShape WorldShapeNow() const override;
    bool LocalShape(const Vector3& scale, physics::WorldShape& out) const override;
};

} // namespace engine
