// Quaternion: the engine's Euler order and read-back ranges, look/from-to rotations, stepping and interpolation.
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_LT(Quaternion::Angle(a, b), 1e-2f) << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x
                                              << "," << b.y << "," << b.z << "," << b.w << ")";
}

TEST(Quaternion, DefaultIsAllZeroAndIdentityIsNot) {
    Quaternion q;
    EXPECT_TRUE(q.Equals(Quaternion(0, 0, 0, 0)));
    EXPECT_TRUE(Quaternion::identity().Equals(Quaternion(0, 0, 0, 1)));
    ExpectNear(Quaternion::identity() * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerIsLeftHandedAndAppliesZThenXThenY) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Positive pitch tips forward downwards.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Z first turns up into left; Y then turns left into forward. Any other order gives another answer.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward());
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());

    Quaternion combined = Quaternion::Euler(30, 60, 45);
    Quaternion composed = Quaternion::AngleAxis(60, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(45, Vector3::forward());
    EXPECT_TRUE(combined == composed);
    Quaternion otherOrder = Quaternion::AngleAxis(45, Vector3::forward()) *
                            Quaternion::AngleAxis(30, Vector3::right()) * Quaternion::AngleAxis(60, Vector3::up());
    EXPECT_FALSE(combined == otherOrder);
}

TEST(Quaternion, EulerAnglesReadBackInTheEngineRanges) {
    const struct {
        Vector3 set, read;
    } cases[] = {
        {{-30, 0, 0}, {330, 0, 0}},     {{100, 0, 0}, {80, 180, 180}}, {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},     {{370, 0, 0}, {10, 0, 0}},     {{0, 0, -45}, {0, 0, 315}},
        {{-80, 190, 5}, {280, 190, 5}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        Vector3 read = Quaternion::Euler(c.set).eulerAngles();
        ExpectNear(read, c.read, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesRoundTripAndStayInRange) {
    for (float x = -170; x <= 180; x += 37) {
        for (float y = -350; y <= 360; y += 71) {
            for (float z = -170; z <= 180; z += 53) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    EXPECT_LT(e[i], 360.0f);
                }
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
                ExpectSameRotation(Quaternion::Euler(e), q);
            }
        }
    }
    // Straight up or down: the yaw/roll split is ours to choose, the rotation must survive.
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 20);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
    }
    // A tiny negative angle must not read as exactly 360.
    EXPECT_LT(Quaternion::Euler(-1e-5f, 0, 0).eulerAngles().x, 360.0f);
}

TEST(Quaternion, LookRotationHandlesZeroAndCollinearInput) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()).Equals(Quaternion::identity()));
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::up(), Vector3::up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3(5, 0, 5)) == Quaternion::Euler(0, 45, 0));
    // The up hint is kept as close as possible.
    ExpectNear(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right());
    // Forward along the up hint: falls back to the shortest turn from +Z.
    Quaternion collinear = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    ExpectNear(collinear * Vector3::forward(), Vector3::up());
    EXPECT_TRUE(collinear == Quaternion::FromToRotation(Vector3::forward(), Vector3::up()));
    ExpectNear(Quaternion::LookRotation(Vector3::back(), Vector3::zero()) * Vector3::forward(), Vector3::back());
}

TEST(Quaternion, FromToAndAngleAxis) {
    ExpectNear(Quaternion::FromToRotation(Vector3::right(), Vector3(0, 0, 4)) * Vector3::right(), Vector3::forward());
    ExpectNear(Quaternion::FromToRotation(Vector3::right(), Vector3::left()) * Vector3::right(), Vector3::left());
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()).Equals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()).Equals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3(0, 7, 0)) == Quaternion::Euler(0, 90, 0));

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(75, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    ExpectNear(axis, Vector3(1, 2, 3).normalized());
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(axis.Equals(Vector3::right()));
}

TEST(Quaternion, AngleDotAndInverse) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_FALSE(q == negated);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);

    Quaternion r = Quaternion::Euler(20, 70, -40);
    EXPECT_TRUE(r * Quaternion::Inverse(r) == Quaternion::identity());
    ExpectNear(Quaternion::Inverse(r) * (r * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // Non-unit input still inverts the rotation part.
    Quaternion scaled(r.x * 2, r.y * 2, r.z * 2, r.w * 2);
    EXPECT_TRUE(Quaternion::Normalize(scaled * Quaternion::Inverse(scaled)) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::Normalize(Quaternion()).Equals(Quaternion::identity()));
}

TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), to, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 1e-3f);
    EXPECT_TRUE(step == Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::identity(), to, 200).Equals(to));
    // Away, but no further than exactly opposite.
    Quaternion away = Quaternion::RotateTowards(Quaternion::identity(), to, -1000);
    EXPECT_NEAR(Quaternion::Angle(away, to), 180.0f, 1e-2f);
}

TEST(Quaternion, InterpolationTakesTheShorterArcAndClamps) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion bNegated(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, bNegated, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    EXPECT_TRUE(Quaternion::Lerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Lerp(a, bNegated, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1.0f) == a);
    Quaternion mid = Quaternion::Lerp(a, Quaternion::Euler(0, 170, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
}

TEST(Quaternion, ProductAppliesTheRightOperandInTheLeftOnesFrame) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch in the yawed frame: forward goes down either way, but right is carried by the yaw only.
    ExpectNear((yaw * pitch) * Vector3::right(), Vector3::back());
    ExpectNear((pitch * yaw) * Vector3::right(), Vector3::up());
    Quaternion accumulated = yaw;
    accumulated *= pitch;
    EXPECT_TRUE(accumulated == yaw * pitch);
}

} // namespace

namespace {

// The general formulas with every sine and cosine taken, as the conversions are written out.
Quaternion EulerReference(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

} // namespace

// A turn about z alone skips the sines of zero angles and the arc functions of zero: the results
// must be the very bits the general formulas give, signs of zero included.
TEST(Quaternion, TheZOnlyShortcutsGiveTheSameBitsAsTheGeneralFormulas) {
    const float zeros[] = {0.f, -0.f};
    const float turns[] = {0.f, -0.f, 1e-6f, 37.5f, -120.f, 179.99f, 181.f, 359.f, 725.f};
    for (float x : zeros)
        for (float y : zeros)
            for (float z : turns) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_TRUE(SameBits(q, EulerReference(x, y, z))) << x << " " << y << " " << z;
                // Read back: x and y are zeros of the sign the matrix entries give, z its turn.
                const Quaternion n = Quaternion::Normalize(q);
                const float m12 = 2.0f * (n.y * n.z - n.w * n.x);
                const float m02 = 2.0f * (n.x * n.z + n.w * n.y);
                const float m22 = 1.0f - 2.0f * (n.x * n.x + n.y * n.y);
                const Vector3 e = q.eulerAngles();
                EXPECT_TRUE(std::signbit(e.x) == std::signbit(std::asin(-m12))) << z;
                EXPECT_TRUE(std::signbit(e.y) == std::signbit(std::atan2(m02, m22))) << z;
                EXPECT_NEAR(e.z, std::fmod(std::fmod(z, 360.f) + 360.f, 360.f), 1e-3f) << z;
            }
    // Tilted rotations take the general path and round-trip as before.
    const Vector3 tilted = Quaternion::Euler(20, -35, 50).eulerAngles();
    ExpectNear(tilted, {20, 325, 50}, 1e-3f);
    EXPECT_TRUE(SameBits(Quaternion::Euler(20, -35, 50), EulerReference(20, -35, 50)));
    EXPECT_FALSE(SameBits(Vector3(0.f, 0.f, 0.f), Vector3(-0.f, 0.f, 0.f))); // the check sees zero signs
    // x and y alone are the bits of the full reading.
    std::vector<Quaternion> cases{Quaternion::Euler(-0.f, 0.f, 200.f), Quaternion::Euler(20, -35, 50),
                                  Quaternion::Euler(90, 10, 0),        Quaternion(0, 0, 0, 0),
                                  Quaternion(0, 0, 1e-7f, -1e-7f),     Quaternion(-0.f, 0, 0.3f, 0.2f)};
    // Turns about z alone, with every sign of the zeros and of z and w (the 2D write-back's case).
    for (float x : {0.f, -0.f})
        for (float y : {0.f, -0.f})
            for (float z = -400.f; z <= 400.f; z += 7.3f) {
                const Quaternion q = Quaternion::Euler(0, 0, z);
                cases.push_back({x, y, q.z, q.w});
                cases.push_back({x, y, -q.z, q.w});
                cases.push_back({x, y, 0.f, q.w});
                cases.push_back({x, y, -0.f, -q.w});
            }
    for (const Quaternion& q : cases) {
        // A quaternion already of length 1 in float normalises to its own bits.
        const float mag = std::sqrt(Quaternion::Dot(q, q));
        if (mag >= engine::Mathf::Epsilon) {
            const Quaternion divided{q.x / mag, q.y / mag, q.z / mag, q.w / mag};
            const Quaternion n = Quaternion::Normalize(q);
            EXPECT_EQ(std::memcmp(&n, &divided, sizeof(Quaternion)), 0) << q.x << " " << q.y << " " << q.z;
        }
        const Vector3 e = q.eulerAngles();
        const engine::Vector2 xy = q.eulerAnglesXY();
        EXPECT_TRUE(std::memcmp(&e.x, &xy.x, sizeof(float)) == 0 && std::memcmp(&e.y, &xy.y, sizeof(float)) == 0)
            << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

// A forward or up of length exactly 1 is taken as its own normal. Doubling a vector leaves its
// normal's bits as they are but takes the long way, so both must give the very same rotation.
TEST(Quaternion, LookRotationGivesTheSameBitsForUnitAndDoubledInput) {
    engine::Random::InitState(7);
    int exactlyUnit = 0;
    for (int i = 0; i < 3000; ++i) {
        Vector3 forward = engine::Random::onUnitSphere();
        if (i % 3 == 0) forward = forward.normalized();
        const Vector3 up = i % 2 == 0 ? Vector3::up() : engine::Random::onUnitSphere();
        exactlyUnit += forward.sqrMagnitude() == 1.f ? 1 : 0;
        EXPECT_TRUE(SameBits(Quaternion::LookRotation(forward, up), Quaternion::LookRotation(forward * 2.f, up * 2.f)))
            << forward.x << " " << forward.y << " " << forward.z;
    }
    EXPECT_GT(exactlyUnit, 100);
    EXPECT_LT(exactlyUnit, 2900);
}
