// Curves: Hermite values between keys, flat ends, the ready-made curves, key editing; gradients.
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"

using namespace engine;

namespace {

// Pins the numbers that curves and gradients give, and the indices that key editing returns. Each
// test builds its own curve or gradient, so they share no state and can run in any order. Expected
// values come from the cubic Hermite formula, the smoothstep polynomial or plain linear blends.
TEST(AnimationCurve, HermiteBetweenKeysWithTangents) {
    AnimationCurve c({Keyframe(0.f, 0.f, 0.f, 2.f), Keyframe(2.f, 1.f, -1.f, 0.f)});
    // s = 0.5: h00 = .5, h10 = .125, h01 = .5, h11 = -.125; dt = 2
    EXPECT_NEAR(c.Evaluate(1.f), 0.5f + 0.125f * 2.f * 2.f + (-0.125f) * 2.f * -1.f, 1e-6f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.f), 1.f);
}

TEST(AnimationCurve, ClampedAtBothEndsAndEmptyOrSingle) {
    AnimationCurve c = AnimationCurve::Linear(1.f, 3.f, 2.f, 5.f);
    EXPECT_FLOAT_EQ(c.Evaluate(-10.f), 3.f);
    EXPECT_FLOAT_EQ(c.Evaluate(10.f), 5.f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    // A single key gives its value even before its own time: 7 at time 0, with the key at 1.
    EXPECT_EQ(AnimationCurve({Keyframe(1.f, 7.f)}).Evaluate(0.f), 7.f);
}

TEST(AnimationCurve, LinearEaseInOutAndConstant) {
    AnimationCurve lin = AnimationCurve::Linear(0.f, 0.f, 1.f, 10.f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 10.f);
    AnimationCurve flat = AnimationCurve::Constant(0.f, 1.f, 4.f);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_NEAR(lin.Evaluate(t), 10.f * t, 1e-5f);
        EXPECT_NEAR(ease.Evaluate(t), 10.f * (3.f * t * t - 2.f * t * t * t), 1e-5f); // smoothstep
        EXPECT_FLOAT_EQ(flat.Evaluate(t), 4.f);
    }
}

TEST(AnimationCurve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    // Put through the Hermite formula, infinite tangents would give no finite result; instead the
    // left value holds until the next key's time.
    AnimationCurve c({Keyframe(0.f, 1.f, 0.f, inf), Keyframe(1.f, 2.f, inf, 0.f)});
    EXPECT_EQ(c.Evaluate(0.99f), 1.f);
    EXPECT_EQ(c.Evaluate(1.f), 2.f);
}

TEST(AnimationCurve, EditingKeys) {
    AnimationCurve c = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    EXPECT_EQ(c.AddKey(0.5f, 3.f), 1);
    // Key times are unique: a refused key returns -1 and leaves the length at 3 and the stored
    // value at 3.
    EXPECT_EQ(c.AddKey(0.5f, 4.f), -1) << "time taken";
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 3.f);
    // Raise the first two keys, as a formation does through a copy.
    auto keys = c.keys();
    keys[0].value = 2.f;
    keys[1].value = 5.f;
    c.setKeys(keys);
    EXPECT_EQ(c.Evaluate(-1.f), 2.f);
    // Key 0 moves from time 0 to 2, behind those at 0.5 and 1, so its index becomes 2.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2.f, 9.f)), 2) << "re-sorted";
    EXPECT_EQ(c[2].value, 9.f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(1.f, 0.f)), 0) << "a taken time keeps the old one";
    EXPECT_EQ(c[0].time, 0.5f);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
    // Two keys remain, so indices 5 and 7 are out of range: the removal must not fail, and the
    // read gives value 0.
    c.RemoveKey(5);
    EXPECT_EQ(c[7].value, 0.f);
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    g.SetKeys({GradientColorKey(Color::red(), 0.f), GradientColorKey(Color::blue(), 1.f)},
              {GradientAlphaKey(1.f, 0.f), GradientAlphaKey(0.f, 0.5f)});
    // Colour keys span 0 to 1 and alpha keys 0 to 0.5, so time 0.25 is a quarter through the
    // colours but half way through the alphas.
    Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(2.f).a, 0.f);
    EXPECT_EQ(g.Evaluate(-1.f), Color::red());
    g.mode = GradientMode::Fixed;
    // Fixed mode takes the next key's colour unblended: the blue at 1, so b is 1 and not 0.25.
    EXPECT_EQ(g.Evaluate(0.25f).b, 1.f);
}

} // namespace
