// Matrix4x4: column-major layout, pose composition, inversion and the projection conventions.
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

// Because the checks sit in a helper, a failure names these lines and not the test line that
// called it.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The flat index runs down the columns, so a reported entry i is row i % 4, column i / 4.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

TEST(Matrix4x4, IsStoredColumnByColumn) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(5, 6, 7));
    // Row 0, column 3 is flat index 0 + 3 * 4 = 12, so translation fills entries 12 to 14. In the
    // named fields the row digit comes first: m13 is row 1, column 3.
    EXPECT_EQ(m(0, 3), 5.0f);
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m.m13, 6.0f);
    EXPECT_TRUE(m.GetColumn(3).Equals(Vector4(5, 6, 7, 1)));
    EXPECT_TRUE(m.GetRow(0).Equals(Vector4(1, 0, 0, 5)));
    EXPECT_EQ(m.transpose()(3, 0), 5.0f);
    m.SetRow(3, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.m32, 3.0f);
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 pos(1, 2, 3), scale(2, 3, 4), point(1, 1, 1);
    const Quaternion rot = Quaternion::Euler(10, 70, -30);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    ExpectNear(m.MultiplyPoint3x4(point), pos + rot * Vector3::Scale(scale, point));
    // A pose has (0, 0, 0, 1) as its last row, so the division by w changes nothing and both point
    // methods agree.
    ExpectNear(m.MultiplyPoint(point), pos + rot * Vector3::Scale(scale, point));
    // Directions skip the translation, which is why pos is absent.
    ExpectNear(m.MultiplyVector(point), rot * Vector3::Scale(scale, point));
    ExpectNear(m.lossyScale(), scale);
    EXPECT_TRUE(m.rotation() == rot);
    // The rightmost factor acts on the point first, so this order scales, rotates and then moves.
    ExpectNear(Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), m);

    Matrix4x4 other = Matrix4x4::TRS(Vector3(-4, 0, 1), Quaternion::Euler(0, 0, 45), Vector3::one());
    // Likewise, m * other applies other first and m second.
    ExpectNear((m * other).MultiplyPoint3x4(point), m.MultiplyPoint3x4(other.MultiplyPoint3x4(point)));
}

TEST(Matrix4x4, InverseUndoesAPoseAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(30, 40, 50), Vector3(2, 0.5f, 1));
    ExpectNear(m * m.inverse(), Matrix4x4::identity());
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(Vector3(4, 5, 6))), Vector3(4, 5, 6));
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 0.5 * 1 = 1.
    EXPECT_NEAR(m.determinant(), 1.0f, 1e-5f);
    // Flattening y loses information that no inverse can restore. The zero matrix marks this case,
    // so callers can test for it instead of receiving infinities.
    Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveAndOrthoMapToOpenGLClipSpace) {
    // The angle is the vertical field of view, followed by aspect, near and far.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // The camera looks down -Z; the near plane maps to -1 and the far one to +1.
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1));
    ExpectNear(p.MultiplyPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1), 1e-3f);
    // At 90 degrees the frustum edge at depth d is d high and d * aspect wide.
    ExpectNear(p.MultiplyPoint(Vector3(20, 10, -10)), Vector3(1, 1, p.MultiplyPoint(Vector3(0, 0, -10)).z));

    // Near and far are positive distances although the view runs along -Z, so the near plane at
    // 0.5 is z = -0.5. The first point is the right, bottom, near corner of the box.
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    ExpectNear(o.MultiplyPoint(Vector3(4, -2, -0.5f)), Vector3(1, -1, -1));
    ExpectNear(o.MultiplyPoint(Vector3(0, 0, -10)), Vector3(0, 0, 1));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    // This is the object's local-to-world pose, not a view matrix: the local origin lands on the
    // first argument. Local +Z turns to face the target, whereas the projections above look down
    // -Z.
    Matrix4x4 m = Matrix4x4::LookAt(Vector3(1, 1, 1), Vector3(1, 1, 5), Vector3::up());
    ExpectNear(m.MultiplyPoint3x4(Vector3::zero()), Vector3(1, 1, 1));
    ExpectNear(m.MultiplyVector(Vector3::forward()), Vector3::forward());
    Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero(), Vector3(3, 0, 0), Vector3::up());
    ExpectNear(side.MultiplyVector(Vector3::forward()), Vector3::right());
    // The target is level with the object, so its up axis stays exactly up.
    ExpectNear(side.MultiplyVector(Vector3::up()), Vector3::up());
}

} // namespace
