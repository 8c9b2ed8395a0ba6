// Vector2/3 and the integer vectors: tolerant equality, degenerate inputs, stepping and angle helpers.
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3Int.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using engine::Mathf;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;

namespace {

// Pins down vector behaviour at its edges with three strengths of comparison: Equals for exact
// components, == for a small tolerance, and ExpectNear for results that carry rounding. Where a
// result must be the target or zero itself, the tests use Equals, since == would hide a tiny
// remainder. Two-component vectors also go through ExpectNear, by converting to Vector3 with z =
// 0. Most inputs are 3-4-5 triangles or axis directions, so the expected numbers can be worked out
// by hand.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3, EqualityToleratesTinyDifferencesButNotNaN) {
    // The tolerance is bracketed from both sides: a difference of about 9e-6 counts as equal and
    // 1.1e-5 does not. Equals rejects the same 9e-6 difference.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(0, 0, 1.1e-5f));
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(0, 0, 9e-6f));
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1, 2, 3.000009f)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Vector3(nan, 0, 0) == Vector3(nan, 0, 0));
    // != has to be the exact negation of ==. Written as its own "difference is large enough"
    // comparison it would be false for NaN, and a NaN vector would be neither equal nor unequal.
    EXPECT_TRUE(Vector3(nan, 0, 0) != Vector3(nan, 0, 0));
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1, 1.000005f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000005f));
}

TEST(Vector3, NormalizedIsZeroForVectorsTooShortToNormalize) {
    // The cut-off lies between lengths 0.9e-5 and 1.1e-5. Below it the result is exactly zero,
    // above it a full unit vector.
    EXPECT_TRUE(Vector3(0, 0, 0.9e-5f).normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3(0, 0, 1.1e-5f).normalized() == Vector3::forward());
    EXPECT_TRUE(Vector2(0.9e-5f, 0).normalized().Equals(Vector2::zero()));
    Vector3 v(3, 0, 4);
    v.Normalize();
    // The length is 5, so the components become 3/5, 0 and 4/5.
    EXPECT_TRUE(v == Vector3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector3, AngleIsUnsignedAndZeroForDegenerateInput) {
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The cosine of a vector with itself can round to just over 1, where acos gives NaN, so the
    // exact 0 expected here needs that case handled.
    EXPECT_EQ(Vector3::Angle(Vector3(1, 2, 3), Vector3(1, 2, 3)), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3(0, 5, 0)), 90.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3(1, 1, 0)), 45.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector3, SignedAngleTakesItsSignFromTheAxis) {
    // Left-handed, Y up: turning from right to forward is a turn to the left, i.e. negative about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    // Opposite vectors have a zero cross product, so the axis gives no sign; the result must be
    // +180 and not 0.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::back(), Vector3::up()), 180.0f);
    // In 2D there is no axis argument: counter-clockwise, from right to up, is positive.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(Vector3, MoveTowardsLandsExactlyOnTheTarget) {
    const Vector3 target(0.3f, 0.4f, 0.0f);
    // The step equals the distance, since (0.3, 0.4, 0) has length 0.5. The target itself must
    // come back, not a sum that rounds close to it.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), target, 0.5f).Equals(target));
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), target, 10.0f).Equals(target));

    Vector3 position(-7.3f, 2.1f, 0.9f);
    const Vector3 goal(1.7f, -0.2f, 3.3f);
    int steps = 0;
    // The distance is sqrt(81 + 5.29 + 5.76), about 9.59, so steps of 0.35 need 28 calls; the
    // bound of 30 below leaves a little room. The cap of 100 ends the loop if the goal is never
    // hit exactly.
    while (!position.Equals(goal) && steps < 100) {
        Vector3 next = Vector3::MoveTowards(position, goal, 0.35f);
        EXPECT_LE(Vector3::Distance(position, next), 0.35f + 1e-5f);
        position = next;
        ++steps;
    }
    EXPECT_TRUE(position.Equals(goal));
    EXPECT_LE(steps, 30);

    // A negative step backs away.
    ExpectNear(Vector3::MoveTowards(Vector3::zero(), Vector3::right(), -2.0f), Vector3(-2, 0, 0));
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 5.0f).Equals(Vector2(3, 4)));
    ExpectNear(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 2.5f), Vector2(1.5f, 2.0f));
}

TEST(Vector3, ClampProjectReflect) {
    ExpectNear(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
    // Length 0.5 is under the limit, so the vector comes back unchanged rather than rescaled.
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0.3f, 0.4f, 0), 2.5f).Equals(Vector3(0.3f, 0.4f, 0)));
    // The direction need not have unit length: the dot product 30 divided by the squared length
    // 100, times 10, gives 3.
    ExpectNear(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 10, 0)), Vector3(0, 3, 0));
    // Projecting onto a zero vector would divide by zero; the result is defined as zero.
    EXPECT_TRUE(Vector3::Project(Vector3(2, 3, 4), Vector3::zero()).Equals(Vector3::zero()));
    ExpectNear(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0, 10, 0)), Vector3(2, 0, 4));
    ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    ExpectNear(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    ExpectNear(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one());
    ExpectNear(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2.0f), Vector3(2, 2, 2));
}

TEST(Vector3, RotateTowardsStepsAlongTheArcAndTheLength) {
    const float s = 0.70710678f;
    // Angles are in radians here, unlike Vector3::Angle, which returns degrees. An eighth of a
    // turn from +X gives equal x and z of sqrt(0.5).
    ExpectNear(Vector3::RotateTowards(Vector3::right(), Vector3::forward(), Mathf::PI / 4.0f, 0.0f), Vector3(s, 0, s));
    // The length moves by at most maxMagnitudeDelta while the direction arrives.
    ExpectNear(Vector3::RotateTowards(Vector3::right(), Vector3(0, 0, 3), 10.0f, 1.0f), Vector3(0, 0, 2));
    // A negative step turns away and stops when exactly opposite.
    ExpectNear(Vector3::RotateTowards(Vector3::right(), Vector3::forward(), -10.0f, 0.0f), Vector3::back());
    // Opposite vectors still turn (about some perpendicular), keeping unit length.
    Vector3 turned = Vector3::RotateTowards(Vector3::right(), Vector3::left(), Mathf::PI / 2.0f, 0.0f);
    // The axis for opposite vectors is left open, so only the length and the angle turned are
    // checked, not a particular direction.
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::right()), 90.0f, 1e-3f);
}

TEST(Vector3, SmoothDampNeverOvershootsAndIgnoresAPausedClock) {
    const Vector3 target(10, -5, 2);
    Vector3 position = Vector3::zero(), velocity;
    float previousDistance = Vector3::Distance(position, target);
    for (int frame = 0; frame < 400; ++frame) {
        // velocity is passed by reference and carries the motion from one frame to the next, so
        // the same variable must be handed back on each call.
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        float distance = Vector3::Distance(position, target);
        // An overshoot would show as a growing distance; the 1e-6 allows for rounding once the
        // position has nearly settled.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        previousDistance = distance;
    }
    // 400 frames at 1/60 s are about 6.7 s, over 26 smoothing times, enough to come within the
    // tolerance of ==.
    EXPECT_TRUE(position == target);

    velocity = Vector3(1, 2, 3);
    // With no time passed the velocity must stay as it was, since working it out again as distance
    // over time would divide by zero.
    EXPECT_TRUE(Vector3::SmoothDamp(target, target, velocity, 0.25f, Mathf::Infinity, 0.0f).Equals(target));
    EXPECT_TRUE(velocity.Equals(Vector3(1, 2, 3)));

    // Moving fast enough to pass the target: it stops on it.
    Vector2 velocity2(50, 0);
    // Only 0.1 is left to go at speed 50 over a whole second. The velocity must be cleared as
    // well, or the next call would carry the position past the target.
    Vector2 at = Vector2::SmoothDamp(Vector2(9.9f, 0), Vector2(10, 0), velocity2, 0.1f, Mathf::Infinity, 1.0f);
    EXPECT_TRUE(at.Equals(Vector2(10, 0)));
    EXPECT_TRUE(velocity2.Equals(Vector2::zero()));
}

TEST(Vector3, ConvertsImplicitlyLikeTheEngine) {
    // Copy initialisation compiles only if the conversion is not explicit, so these lines check
    // the declarations as well as the values. Widening fills with 0, narrowing drops the last
    // component.
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo.Equals(Vector3(1, 2, 0)));
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThree.Equals(Vector2(1, 2)));
    Vector4 fromVector = Vector3(1, 2, 3);
    EXPECT_TRUE(fromVector.Equals(Vector4(1, 2, 3, 0)));
    Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_TRUE(fromInt.Equals(Vector2(3, -4)));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector2(0, 0), Vector2(3, 4)), 5.0f);
}

TEST(Vector3, IndexingChecksItsRange) {
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    // A negative index must be refused as well as one past the end.
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
    EXPECT_THROW(Vector2Int()[2], std::out_of_range);
}

TEST(Vector3, IntegerVectorsWrapAndNeverTrap) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    // Overflow wraps to the smallest value. Plain signed addition would be undefined behaviour in
    // C++, so the operator cannot rely on it.
    EXPECT_EQ((Vector2Int(max, 0) + Vector2Int(1, 0)).x, std::numeric_limits<int32_t>::min());
    // Division truncates toward zero: -7 / 2 is -3, where flooring would give -4.
    EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
    // Dividing by zero gives the zero vector instead of the trap that integer division can raise.
    EXPECT_EQ(Vector2Int(7, 7) / 0, Vector2Int::zero());
    // Halves round to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, 3.5f)), Vector2Int(2, 4));
    // Floor goes toward negative infinity; a plain cast would turn -0.5 into 0.
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 0.5f)), Vector2Int(-1, 0));
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(0, 0), Vector2Int(3, 4)), 5.0f);
    EXPECT_EQ(Vector3Int(1, 2, 3) * 2, Vector3Int(2, 4, 6));
    EXPECT_FLOAT_EQ(Vector3Int(2, 3, 6).magnitude(), 7.0f);
}

} // namespace
