// A float32 4-component vector (homogeneous points, packed parameters); converts to and from Vector2/3.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <stdexcept>

namespace engine {

// w counts like the other three components in lengths, dot products, interpolation and equality.
// Nothing here treats it as a homogeneous divisor, so code that stores points must handle w
// itself.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, so three floats give the same value as converting a Vector3.
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // Implicit both ways, as the engine's: missing components are 0, extra ones are dropped.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int index) {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Vector4 index");
        }
    }
    // Shares the mutable overload's range check and returns a copy, so nothing is written through
    // the cast.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // A length of 1e-5 or less gives zero, which avoids dividing by almost nothing. A NaN length
    // fails the comparison too and also gives zero.
    Vector4 normalized() const {
        float mag = magnitude();
        return mag > 1e-5f ? *this / mag : zero();
    }
    void Normalize() { *this = normalized(); }
    // Exact, where == is tolerant: 1 and 1.000001 in one component are == but not Equals.
    bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result may be neither input: x, y of (1, 5) and (2, 3) give (1,
    // 3).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // A t outside 0..1 extrapolates: from 0 to 10, t = 2 gives 20. At t = 1 rounding can leave the
    // result slightly off b.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 toTarget = target - current;
        float sqrDistance = toTarget.sqrMagnitude();
        // The zero test comes first because the step below divides by the distance. The sign of
        // maxDistanceDelta is checked separately, since squaring would make a step of -5 look like
        // 5 and snap to the target.
        if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From the origin to (3, 4, 0, 0) the distance is 5, so a step of 2 gives (0.6, 0.8) * 2 =
        // (1.2, 1.6, 0, 0); a step of -2 gives (-1.2, -1.6, 0, 0).
        return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
    }
    // Dividing by b's squared length spares a square root, and b need not be normalized. For a =
    // (2, 3, 0, 0) and b = (4, 0, 0, 0) the factor is 8 / 16 = 0.5, giving (2, 0, 0, 0). A b that
    // is nearly zero gives zero instead of a division by zero.
    static Vector4 Project(const Vector4& a, const Vector4& b) {
        float sqrMag = Dot(b, b);
        if (sqrMag < Mathf::Epsilon) return zero();
        return b * (Dot(a, b) / sqrMag);
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    Vector4& operator*=(float d) { return *this = *this * d; }
    Vector4& operator/=(float d) { return *this = *this / d; }

    // Equal when the squared distance is below 1e-10 (float32 9.9999994e-11); NaN is never equal.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        // A gap of 0.000009 in one component squares to 8.1e-11 and is equal; 0.000011 squares to
        // 1.21e-10 and is not. Matching infinities subtract to NaN, so they compare unequal here
        // though Equals accepts them.
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }
};

} // namespace engine
