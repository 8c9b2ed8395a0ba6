/*
 * Turns radius, height and direction into a segment with a radius, either in world space from the
 * transform's current pose or unrotated from a given scale. Both methods use the same size rules,
 * so a change to one belongs in the other.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Transform.h"

namespace engine {

physics::WorldShape CapsuleCollider::WorldShapeNow() const {
    const Transform* t = transform();
    Vector3 scale = t->lossyScale();
    // An out-of-range direction falls back to the nearest valid axis instead of indexing past the
    // arrays.
    int axis = std::clamp(direction, 0, 2);
    const Vector3 localAxes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    float along = std::fabs(scale[axis]);
    float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    physics::WorldShape s;
    s.kind = physics::ShapeKind::Capsule;
    s.center = t->TransformPoint(center);
    s.radius = std::fabs(radius) * across;
    // With radius 0.5, height 2 and scale (2, 1, 3) along Y, the radius becomes 1.5 and 1 - 1.5 is
    // cut to 0, a sphere.
    float halfSegment = std::max(0.f, std::fabs(height) * along * 0.5f - s.radius);
    Vector3 dir = t->rotation() * localAxes[axis];
    s.p0 = s.center - dir * halfSegment;
    s.p1 = s.center + dir * halfSegment;
    s.ComputeAabb();
    return s;
}

bool CapsuleCollider::LocalShape(const Vector3& scale, physics::WorldShape& s) const {
    int axis = std::clamp(direction, 0, 2);
    const Vector3 localAxes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    float along = std::fabs(scale[axis]);
    float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    s.kind = physics::ShapeKind::Capsule;
    s.center = Vector3::Scale(center, scale);
    s.radius = std::fabs(radius) * across;
    float halfSegment = std::max(0.f, std::fabs(height) * along * 0.5f - s.radius);
    s.p0 = s.center - localAxes[axis] * halfSegment;
    s.p1 = s.center + localAxes[axis] * halfSegment;
    return true;
}

} // namespace engine
