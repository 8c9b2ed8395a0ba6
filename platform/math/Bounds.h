// An axis-aligned box by centre and half-size, for culling, spawning areas and closest-point queries.
#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    void setSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void setMin(const Vector3& value) { SetMinMax(value, max()); }
    void setMax(const Vector3& value) { SetMinMax(min(), value); }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Faces are inside.
    bool Contains(const Vector3& point) const;
    // Grows to include the point (or the other box).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by `amount` on each axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // A point inside is returned as it is.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    // Distance along the ray to the first face hit; 0 when the ray starts inside.
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

} // namespace engine
