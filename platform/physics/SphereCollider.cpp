/*
 * Describes the sphere to the physics code in two ways: placed in the world with bounds filled in,
 * or in the object's own scaled frame without bounds.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Transform.h"

namespace engine {

physics::WorldShape SphereCollider::WorldShapeNow() const {
    const Transform* t = transform();
    Vector3 scale = t->lossyScale();
    physics::WorldShape s;
    s.kind = physics::ShapeKind::Sphere;
    s.p0 = s.p1 = s.center = t->TransformPoint(center);
    s.radius = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    s.ComputeAabb();
    return s;
}

bool SphereCollider::LocalShape(const Vector3& scale, physics::WorldShape& s) const {
    s.kind = physics::ShapeKind::Sphere;
    s.p0 = s.p1 = s.center = Vector3::Scale(center, scale);
    // Uneven scale still gives a sphere: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    s.radius = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return true;
}

} // namespace engine
