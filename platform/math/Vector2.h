// A float32 2D vector with the engine's tolerant equality; converts implicitly to and from Vector3.
#pragma once

#include "platform/math/Mathf.h"

namespace engine {

struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // 0, 1 for x, y; any other index throws std::out_of_range, as the engine throws.
    float& operator[](int index);
    float operator[](int index) const;

    void Set(float newX, float newY) { x = newX, y = newY; }

    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Zero when the magnitude is 1e-5 or less.
    Vector2 normalized() const {
        const float mag = magnitude();
        if (mag > 1e-5f) return {x / mag, y / mag};
        return zero();
    }
    void Normalize() { *this = normalized(); }
    bool Equals(const Vector2& other) const { return x == other.x && y == other.y; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // The z of the 3D cross product: positive when b lies counter-clockwise of a (seen with y up, x right).
    static constexpr float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static constexpr float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Lands exactly on target once it is within the step; a negative step moves away.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sqrMag = v.sqrMagnitude();
        if (sqrMag > maxLength * maxLength) {
            const float mag = Mathf::Sqrt(sqrMag);
            return {v.x / mag * maxLength, v.y / mag * maxLength};
        }
        return v;
    }
    // Unsigned, 0..180 degrees; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when `to` is counter-clockwise of `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }

    // Equal when the squared distance is below 1e-10 (float32 9.9999994e-11); NaN is never equal.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
};

} // namespace engine
