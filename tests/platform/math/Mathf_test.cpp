// Mathf against the values the engine is known to give: rounding, angle wrapping, tolerances, smoothing.
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Mathf;

namespace {

// One input with its expected results. The rounded value serves both Round and RoundToInt; it is a
// whole number, so the cast to int loses nothing.
struct RoundCase {
    float input;
    float rounded;
    int floorInt;
    int ceilInt;
};

// Ties go to the even neighbour, so 10.5 gives 10 but 11.5 gives 12. Floor and ceil go by
// direction, not magnitude: -10.5 floors to -11 and ceils to -10.
TEST(Mathf, RoundsHalfToEvenAndFloorsTowardsNegativeInfinity) {
    const RoundCase cases[] = {
        {10.5f, 10.0f, 10, 11}, {11.5f, 12.0f, 11, 12}, {-10.5f, -10.0f, -11, -10}, {-11.5f, -12.0f, -12, -11},
        {-0.5f, 0.0f, -1, 0},   {0.5f, 0.0f, 0, 1},     {2.4f, 2.0f, 2, 3},         {2.6f, 3.0f, 2, 3},
        {-2.6f, -3.0f, -3, -2}, {7.0f, 7.0f, 7, 7},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::Round(c.input), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.rounded));
        EXPECT_EQ(Mathf::FloorToInt(c.input), c.floorInt);
        EXPECT_EQ(Mathf::CeilToInt(c.input), c.ceilInt);
    }
}

// Casting a NaN or an out-of-range float to int is undefined behaviour in C++, so these cases must
// be caught before any cast.
TEST(Mathf, IntConversionsSaturateAndMapNaNToZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), std::numeric_limits<int32_t>::max());
    // The lowest int32_t has no positive counterpart, and plain negation would overflow, so the
    // result saturates to the maximum.
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max());
}

// The difference is reduced to one turn and then taken the short way: 10 to 350 is 340, which
// becomes -20. Exactly half a turn comes out as +180 even when the target is -180.
TEST(Mathf, DeltaAngleWrapsIntoMinus180To180Inclusive) {
    const struct {
        float current, target, delta;
    } cases[] = {
        {1080.0f, 90.0f, 90.0f}, {0.0f, -180.0f, 180.0f}, {0.0f, 180.0f, 180.0f},  {10.0f, 350.0f, -20.0f},
        {350.0f, 10.0f, 20.0f},  {0.0f, 540.0f, 180.0f},  {-90.0f, 90.0f, 180.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta);
    }
}

TEST(Mathf, RepeatAndPingPong) {
    // float32 rounding lands exactly on the length.
    EXPECT_EQ(Mathf::Repeat(-1e-6f, 360.0f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // Negative input wraps upwards, where a plain fmod would return -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    // The value rises to the length and falls back, repeating every 4 units for length 2. So 3 is
    // one unit into the descent and gives 1, and -1 falls at the same place in the cycle as 3.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyAbsoluteFloor) {
    // 1e-40 is a subnormal float, so it differs from zero only while subnormals aren't flushed.
    // The absolute floor has to be smaller still.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: at one million a gap of 0.5 passes and a gap of 2
    // fails, while near 1 a gap of 0.00001 is already too much.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1000000.0f, 1000002.0f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(Mathf, SignClampAndInverseLerpEdges) {
    // Sign has no zero result; both zeros count as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp01(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 1, 3), 3);
    // Equal ends would mean dividing by zero, so the answer is fixed at 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 50.0f), 1.0f);
    // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    // The short way from 0 to 350 is -10, and half of that is -5. The result isn't wrapped back to
    // 355.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 350.0f, 0.5f), -5.0f);
}

TEST(Mathf, MoveTowardsLandsExactlyAndMoveTowardsAngleReturnsTheRawTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A negative step moves away from the target.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -1.0f), -1.0f);

    // Stepping 0.1 at a time reaches 0.3 exactly, never past it.
    float value = 0.0f;
    // The cap ends the loop if the value never equals 0.3f exactly. Three steps are the ideal; the
    // limit of four below leaves room for one short final step should the sum fall just under the
    // target.
    int steps = 0;
    while (value != 0.3f && steps < 10) {
        value = Mathf::MoveTowards(value, 0.3f, 0.1f);
        EXPECT_LE(value, 0.3f);
        ++steps;
    }
    EXPECT_EQ(value, 0.3f);
    EXPECT_LE(steps, 4);

    // 720 is the same direction as 0, so the target is already within reach and is returned as
    // given, not reduced to 0.
    EXPECT_EQ(Mathf::MoveTowardsAngle(0.0f, 720.0f, 10.0f), 720.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The short way from 10 to 350 runs down through zero, so the step subtracts 5.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(0.0f, 90.0f, 10.0f), 10.0f);
}

// The velocity is passed by reference and carries the motion from frame to frame, so the same
// variable must go into each call. 300 frames make 5 seconds, many times the smoothing time of
// 0.3.
TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // ASSERT rather than EXPECT stops at the first bad frame instead of reporting every later
        // one.
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        ASSERT_GE(value, previous) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // A step far longer than smoothTime stops on the target with no leftover speed.
    velocity = 50.0f;
    EXPECT_EQ(Mathf::SmoothDamp(9.0f, 10.0f, velocity, 0.1f, Mathf::Infinity, 1.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // maxSpeed bounds how far the spring reaches, so the first step from far away is short.
    velocity = 0.0f;
    float limited = Mathf::SmoothDamp(0.0f, 1000.0f, velocity, 1.0f, 2.0f, 0.1f);
    // The second run needs its own velocity starting at zero, since the first call has already
    // changed the other one.
    float free = 0.0f;
    float unlimited = Mathf::SmoothDamp(0.0f, 1000.0f, free, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_GT(limited, 0.0f);
    // 0.2 is what the maximum speed of 2 covers in a step of 0.1.
    EXPECT_LT(limited, 0.2f);
    EXPECT_GT(unlimited, 10.0f * limited);
}

// Deriving a velocity by dividing by the time step would give 0 / 0 here, and the NaN would poison
// every later frame. The cases cover a value in motion, one at rest on its target, and one on its
// target but still moving.
TEST(Mathf, SmoothDampWithZeroDeltaTimeLeavesValueAndVelocity) {
    const struct {
        float current, target, velocity;
    } cases[] = {{3.0f, 10.0f, 2.5f}, {10.0f, 10.0f, 0.0f}, {10.0f, 10.0f, -1.0f}};
    for (const auto& c : cases) {
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 0.2f, Mathf::Infinity, 0.0f), c.current);
        EXPECT_EQ(velocity, c.velocity);
        EXPECT_EQ(Mathf::SmoothDampAngle(c.current, c.target, velocity, 0.2f, Mathf::Infinity, 0.0f), c.current);
        EXPECT_TRUE(std::isfinite(velocity));
    }
}

TEST(Mathf, SmoothDampAngleTakesTheShortWayAroundZero) {
    float value = 350.0f, velocity = 0.0f;
    // The short way from 350 to 10 is +20. 600 frames make 10 seconds, ample for a smoothing time
    // of 0.2.
    for (int frame = 0; frame < 600; ++frame)
        value = Mathf::SmoothDampAngle(value, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    // Unwrapped, as the engine's: it arrives at 370, not 10.
    EXPECT_NEAR(value, 370.0f, 1e-2f);
}

TEST(Mathf, PowersOfTwoAndLists) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
    EXPECT_EQ(Mathf::NextPowerOfTwo(100), 128);
    EXPECT_EQ(Mathf::NextPowerOfTwo(128), 128);
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    // 100 is 28 below 128 but 36 above 64, so it goes up; 90 is 26 above 64 and 38 below 128, so
    // it goes down.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(100), 128);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(90), 64);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // An empty list yields 0 rather than reading a first element that isn't there.
    EXPECT_EQ(Mathf::Max(std::span<const float>{}), 0.0f);
}

TEST(Mathf, TrigInDoubleRoundsOnceAndSmoothStepEases) {
    EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2.0f), 1.0f, 1e-7f);
    // The signs of both arguments pick the quadrant; the plain arctangent of 1 / -1 would give
    // -45.
    EXPECT_NEAR(Mathf::Atan2(1.0f, -1.0f) * Mathf::Rad2Deg, 135.0f, 1e-4f);
    EXPECT_NEAR(90.0f * Mathf::Deg2Rad, Mathf::PI / 2.0f, 1e-7f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    // The curve starts flat: 0.1 * 0.1 * (3 - 0.2) = 0.028, so the result is about 0.28 where a
    // straight line would give 1.
    EXPECT_LT(Mathf::SmoothStep(0.0f, 10.0f, 0.1f), 1.0f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(0.5f)), 0.5f, 1e-6f);
}

} // namespace
