// Matrix4x4: products, inversion, projections and pose construction.
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Builds, combines and inverts 4x4 float matrices that act on column vectors. Entries views the
// sixteen named members as one column-major array, and the indexers, the comparison and, through
// them, the products all reach the data that way. TRS and LookAt start from Rotate and then fill
// in the remaining columns, while determinant and inverse share one cofactor expansion. No state
// is kept between calls; builders and operators return a new matrix.
float* Entries(Matrix4x4& m) { return &m.m00; }
const float* Entries(const Matrix4x4& m) { return &m.m00; }

} // namespace

// Padding between the members would make Entries(m)[i] read the wrong float, so the build stops
// instead.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "entries are addressed as one array");

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w), m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w), m02(c2.x), m12(c2.y),
      m22(c2.z), m32(c2.w), m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    // A default matrix is all zeros, so only the diagonal needs writing.
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index >= 16) throw std::out_of_range("Invalid Matrix4x4 index");
    return Entries(*this)[index];
}

// The cast only reuses the bounds check of the other overload; the entry is returned by value, so
// a const matrix cannot be written through it.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float& Matrix4x4::operator()(int row, int column) {
    // Row and column are checked separately because a bad pair can still land inside the array:
    // (4, 0) would give index 4, which is m01. A valid pair such as (1, 3) gives 1 + 12 = 13,
    // which is m13.
    if (row < 0 || row >= 4 || column < 0 || column >= 4) throw std::out_of_range("Invalid Matrix4x4 index");
    return Entries(*this)[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }

Vector4 Matrix4x4::GetColumn(int index) const {
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

// A bad index throws on the first entry, before anything has been written.
void Matrix4x4::SetColumn(int index, const Vector4& c) {
    for (int row = 0; row < 4; ++row) (*this)(row, index) = c[row];
}

void Matrix4x4::SetRow(int index, const Vector4& r) {
    for (int column = 0; column < 4; ++column) (*this)(index, column) = r[column];
}

// Expands the unit quaternion into its matrix with the same products as Quaternion * Vector3. For
// 90 degrees about Z, z and w are both about 0.7071, so zz and wz are 1, giving m00 = 0, m01 = -1
// and m10 = 1. The input is not normalised here, so another length gives a matrix that is not a
// pure rotation.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz), m.m01 = xy - wz, m.m02 = xz + wy;
    m.m10 = xy + wz, m.m11 = 1.0f - (xx + zz), m.m12 = yz - wx;
    m.m20 = xz - wy, m.m21 = yz + wx, m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity();
    m.m03 = v.x, m.m13 = v.y, m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m;
    m.m00 = v.x, m.m11 = v.y, m.m22 = v.z, m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 m = Rotate(rot);
    // Scaling the columns of R equals R * S without a full product. The position goes straight
    // into the last column, so it is neither rotated nor scaled.
    m.m00 *= scale.x, m.m10 *= scale.x, m.m20 *= scale.x;
    m.m01 *= scale.y, m.m11 *= scale.y, m.m21 *= scale.y;
    m.m02 *= scale.z, m.m12 *= scale.z, m.m22 *= scale.z;
    m.m03 = pos.x, m.m13 = pos.y, m.m23 = pos.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Makes the resulting w equal to -z, so the later divide by w shrinks distant points. With
    // zNear 1 and zFar 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 /
    // 3 = 1.
    m.m32 = -1.0f;
    return m;
}

// Maps each range linearly onto [-1, 1]: left 0 and right 10 give m00 = 0.2 and m03 = -1, so x = 0
// lands on -1 and x = 10 on 1. The minus in m22 is there because visible points have negative z.
// An empty range divides by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    Matrix4x4 m = Rotate(Quaternion::LookRotation(to - from, up));
    m.m03 = from.x, m.m13 = from.y, m.m23 = from.z;
    return m;
}

// Applied to a column vector, a * b acts with b first and then a, so swapping the operands changes
// the result.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

// Leaves w undivided, unlike MultiplyPoint.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// A NaN entry makes a matrix unequal even to itself, while 0 and -0 compare equal.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (Entries(a)[i] != Entries(b)[i]) return false;
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
    return result;
}

// The match is exact, so a product that is the identity only up to rounding fails.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Cofactor expansion by 2x2 minors.
namespace {

struct Cofactors {
    // The adjugate in column-major order, not yet divided by det.
    float inv[16];
    float det;
};

Cofactors Expand(const Matrix4x4& mat) {
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = mat[i];
    Cofactors c{};
    float* inv = c.inv;
    // Each inv entry is the signed 3x3 minor of the transposed position: inv[4] is the cofactor of
    // m[1], so it uses nothing from row 1 or column 0. That transposition is already built in, and
    // inverse must not transpose again.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Expands down the first column, whose cofactors sit at inv[0], inv[4], inv[8] and inv[12].
    // For the diagonal 2, 4, 5, 1, inv[0] is 20 and det is 40, so the inverse starts with 20 / 40
    // = 0.5.
    c.det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    return c;
}

} // namespace

float Matrix4x4::determinant() const { return Expand(*this).det; }

Matrix4x4 Matrix4x4::inverse() const {
    Cofactors c = Expand(*this);
    // Only an exact zero counts as singular, so a nearly singular matrix still gets an inverse
    // with very large entries. An overflowed or NaN determinant also gives the zero matrix.
    if (c.det == 0.0f || !std::isfinite(c.det)) return zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result[i] = c.inv[i] / c.det;
    return result;
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 x(m00, m10, m20), y(m01, m11, m21), z(m02, m12, m22);
    float sx = x.magnitude();
    // The triple product is the determinant of the upper 3x3, negative when an odd number of axes
    // is mirrored. Which axis it was cannot be recovered, so a scale of (1, -2, 1) reads as (-1,
    // 2, 1).
    if (Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f) sx = -sx;
    return {sx, y.magnitude(), z.magnitude()};
}

// Agrees with lossyScale when there is no skew: a scale of (1, -2, 1) turns up into -Y, which
// gives a half turn about Z, and that times (-1, 2, 1) restores the matrix.
Quaternion Matrix4x4::rotation() const {
    // Forward and up fix the rotation; x follows from them, which also drops a mirroring of x.
    return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

} // namespace engine
