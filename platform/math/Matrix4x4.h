// A float32 4x4 transform matrix, stored column by column as the engine's; points are column vectors.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // Named mRC (row R, column C), declared in column-major order.
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    static constexpr Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    // operator()(row, column); operator[] takes the column-major index row + 4 * column. Out of range throws
    // std::out_of_range.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    void SetTRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) { *this = TRS(pos, rot, scale); }
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Vertical field of view in degrees; the clip space of OpenGL (z in [-1, 1]), camera looking down -Z.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The object-to-world matrix of something at `from` looking at `to`.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    float determinant() const;
    // A singular matrix has no inverse; it gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const;
    // The rotation of the upper 3x3 (scale removed); identity for a degenerate matrix.
    Quaternion rotation() const;
    // Column lengths, negated on x when the basis is mirrored; approximate once there is skew.
    Vector3 lossyScale() const;

    // With the projective divide by w.
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const Vector3 result = MultiplyPoint3x4(p);
        const float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
        return result / w;
    }
    // Affine: ignores the bottom row.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                m20 * p.x + m21 * p.y + m22 * p.z + m23};
    }
    // Direction only: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                m20 * v.x + m21 * v.y + m22 * v.z};
    }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v);
    // Exact comparison of all sixteen entries.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

} // namespace engine
