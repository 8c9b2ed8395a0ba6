// Bounds: containment, growth and the ray and point queries.
#include "platform/math/Bounds.h"

#include <utility>

namespace engine {

// Expects min <= max on each axis: 2 and 6 give extents 2 and center 4, while swapped values give
// negative extents and a box that contains nothing.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The current box always counts, even with zero extents, where it is the point at center; to
// enclose a set of points, start at one of them.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, because the box is axis-aligned.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
    // Half goes to each side: an amount of 2 adds 1 to each extent and so 2 to the size.
    float half = amount * 0.5f;
    extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test; an axis the ray runs parallel to must already contain the origin.
    Vector3 lo = min(), hi = max();
    // Starting at 0 gives a ray that begins inside distance 0, and rejects a box behind the
    // origin, whose tFar turns negative.
    float tNear = 0.0f;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float origin = ray.origin()[axis];
        float dir = ray.direction()[axis];
        // Handled apart because an origin lying on a face would make the division below 0 / 0.
        if (dir == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - origin) / dir;
        float t2 = (hi[axis] - origin) / dir;
        // A negative direction meets the hi face first.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        // The ray has left one slab before entering another. With x spanning 2..4 and y spanning
        // 5..6, a ray from the origin along (1, 1) gets 2..4, then tNear 5 > tFar 4: a miss.
        if (tNear > tFar) {
            distance = 0.0f;
            return false;
        }
    }
    distance = tNear;
    return true;
}

} // namespace engine
