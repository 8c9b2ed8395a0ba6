// An infinite plane by unit normal and signed distance from the origin: points p with Dot(normal, p) + distance = 0.
#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // The normal is normalised in every constructor and setter.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    // Normal from the winding a -> b -> c (Cross(b - a, c - a)); a line of points gives a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    void Flip() { normal = -normal, distance = -distance; }
    Plane flipped() const { return {-normal, -distance}; }
    void Translate(const Vector3& translation) { distance += Vector3::Dot(normal, translation); }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }

    // True when the ray hits the plane ahead of its origin. `enter` is the distance along the ray (negative
    // when the plane is behind); 0 when the ray is parallel.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
