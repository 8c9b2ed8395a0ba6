/*
 * Builds the collider's box either in world space, from the transform's current pose, or unrotated
 * about the object's origin, from a scale the caller passes.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/object/Transform.h"

namespace engine {

physics::WorldShape BoxCollider::WorldShapeNow() const {
    const Transform* t = transform();
    Quaternion rot = t->rotation();
    Vector3 scale = t->lossyScale();
    physics::WorldShape s;
    s.kind = physics::ShapeKind::Box;
    s.center = t->TransformPoint(center);
    s.axis[0] = rot * Vector3::right();
    s.axis[1] = rot * Vector3::up();
    s.axis[2] = rot * Vector3::forward();
    // The absolute value keeps extents non-negative under mirroring: size 2 at scale -3 gives 3.
    for (int i = 0; i < 3; ++i) s.half[i] = std::fabs(size[i] * scale[i]) * 0.5f;
    s.ComputeAabb();
    return s;
}

bool BoxCollider::LocalShape(const Vector3& scale, physics::WorldShape& s) const {
    s.kind = physics::ShapeKind::Box;
    s.center = Vector3::Scale(center, scale);
    for (int i = 0; i < 3; ++i) s.half[i] = std::fabs(size[i] * scale[i]) * 0.5f;
    // Axes and bounds are left as the caller had them.
    return true;
}

} // namespace engine
