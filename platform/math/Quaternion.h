// Rotations as float32 quaternions: left-handed, Y up, Z forward, angles in degrees, Euler order Z, X, Y.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f; // default-constructed is (0,0,0,0), not identity, as the engine's

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // 0..3 for x, y, z, w; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }

    // Rotates z degrees about Z, then x about X, then y about Y: Ry * Rx * Rz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each component in [0, 360); x in [0, 90] or [270, 360). At +-90 pitch all of the yaw goes into y.
    Vector3 eulerAngles() const;
    // The x and y of eulerAngles() (the same bits), without working out z.
    Vector2 eulerAnglesXY() const;
    void setEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    // The axis is normalised; a zero axis gives identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Angle in [0, 360]; the axis is (1, 0, 0) when the angle is 0.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Z along forward, Y as close to upwards as possible. A zero forward gives identity; an upwards
    // collinear with forward (or zero) gives FromToRotation(forward(), forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }
    // The shortest rotation turning direction `from` onto `to`; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    // Steps by at most maxDegreesDelta without overshooting; a negative step turns away, stopping when opposite.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180; q and -q are 0 apart, and so are rotations that compare ==.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // The conjugate scaled by 1/|q|^2 (the plain conjugate for a unit quaternion); zero stays zero.
    static Quaternion Inverse(const Quaternion& q) {
        const float sqrNorm = Dot(q, q);
        if (sqrNorm == 0.0f) return q;
        // Keeps unit quaternions bit-exact conjugates.
        if (Mathf::Abs(sqrNorm - 1.0f) < 1e-6f) return {-q.x, -q.y, -q.z, q.w};
        return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
    }
    // Component interpolation along the shorter arc, then normalised; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation along the shorter arc; Slerp clamps t, SlerpUnclamped does not.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Unit length; a quaternion too small to normalise becomes identity.
    static Quaternion Normalize(const Quaternion& q) {
        const float d = Dot(q, q);
        // Already of length 1 in float: the root is 1 and every division by it exact.
        if (d == 1.0f) return q;
        const float mag = std::sqrt(d);
        if (mag < Mathf::Epsilon) return identity();
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    // lhs first, then rhs in the frame lhs produced.
    friend constexpr Quaternion operator*(const Quaternion& l, const Quaternion& r) {
        return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }
    Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }
    // Rotates the point (the quaternion is taken to be unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    // Same rotation up to float noise; q and -q are not equal, as with the engine.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 0.999999f; }
};

} // namespace engine
