// Quaternion: construction from angles and bases, interpolation, and conversion back to Euler angles.
#include "platform/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The rotation whose matrix has the unit columns right, up and forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

Vector3 AnyPerpendicular(const Vector3& dir) {
    Vector3 candidate = Vector3::Cross(dir, Vector3::up());
    if (candidate.sqrMagnitude() < 1e-6f) candidate = Vector3::Cross(dir, Vector3::right());
    return candidate.normalized();
}

float WrapDegrees(float degrees) {
    if (degrees < 0.0f) degrees += 360.0f;
    // A tiny negative plus 360 can round to exactly 360.
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

} // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index");
    }
}

float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    // sin(±0) is ±0 and cos(±0) is 1 exactly: a turn about z alone (the 2D case) skips two sincos.
    float sx = hx == 0.f ? hx : std::sin(hx), cx = hx == 0.f ? 1.f : std::cos(hx);
    float sy = hy == 0.f ? hy : std::sin(hy), cy = hy == 0.f ? 1.f : std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Ry * Rx * Rz written out.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

namespace {
Vector3 EulerOf(const Quaternion& source, bool withZ) {
    Quaternion q = Quaternion::Normalize(source);
    // The matrix entries of Ry * Rx * Rz that isolate each angle.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.9999995f) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        // asin(±0) and atan2(±0, positive) are exactly ±0 (the 2D case).
        ex = sinX == 0.f ? sinX : std::asin(sinX);
        ey = m02 == 0.f && m22 > 0.f ? m02 : std::atan2(m02, m22);
        ez = withZ ? std::atan2(m10, m11) : 0.f;
    } else {
        // Gimbal lock: Y and Z turn about the same axis, so all of it is read as Y.
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ex = sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}
} // namespace

Vector3 Quaternion::eulerAngles() const { return EulerOf(*this, true); }

Vector2 Quaternion::eulerAnglesXY() const {
    // A turn about z alone (every 2D body): EulerOf's x and y are the zeros below, signs included,
    // since normalising by a positive length changes no sign and no zero. The length check keeps
    // the near-zero quaternions, which normalise to the identity, on the general path.
    if (x == 0.f && y == 0.f && std::fabs(z) + std::fabs(w) > 0.5f) {
        const float m12 = 2.0f * (y * z - w * x);
        const float m02 = 2.0f * (x * z + w * y);
        return {WrapDegrees(-m12 * Mathf::Rad2Deg), WrapDegrees(m02 * Mathf::Rad2Deg)};
    }
    const Vector3 e = EulerOf(*this, false);
    return {e.x, e.y};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 unitAxis = axis.normalized();
    if (unitAxis.sqrMagnitude() == 0.0f) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
    float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
    if (sinHalf < 1e-6f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x / sinHalf, q.y / sinHalf, q.z / sinHalf);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.normalized();
    Vector3 t = to.normalized();
    if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity();
    float dot = Vector3::Dot(f, t);
    if (dot >= 1.0f - 1e-6f) return identity();
    if (dot <= -1.0f + 1e-6f) {
        Vector3 axis = AnyPerpendicular(f);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards.normalized(), f).normalized();
    if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Within one step it arrives exactly, so callers waiting for equality stop.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    float t = Mathf::Max(maxDegreesDelta / angle, (angle - 180.0f) / angle);
    return SlerpUnclamped(from, to, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > 0.999999f) return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion target = b;
    if (dot < 0.0f) {
        target = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Nearly equal: the arc is a line and the sine ratio would lose all precision.
    if (dot > 0.9995f) return LerpUnclamped(a, target, t);
    float theta = std::acos(Mathf::Min(dot, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        {a.x * wa + target.x * wb, a.y * wa + target.y * wb, a.z * wa + target.z * wb, a.w * wa + target.w * wb});
}

} // namespace engine
