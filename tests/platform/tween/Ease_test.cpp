// Ease curves at a few points, and the ends of every curve.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using engine::Ease;
using engine::Easing;

namespace {

// Evaluates easing curves directly, without the tween scheduler, and compares them with known
// values. Rows of curve, time and expected result feed the first test; the other two check
// properties of the curves, namely their ends and their overshoot.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, ValuesAtPoints) {
    // Worked rows: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic at 0.75 is 1 - 4 *
    // 0.25^3 = 0.9375.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},     {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::Flash, 0.5f, 0.5f},
        {Ease::Unset, 0.5f, 0.75f}, // the default is OutQuad
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop walks the enum's numeric values, so it covers just the curves declared from Linear
    // through Flash.
    for (int e = int(Ease::Linear); e <= int(Ease::Flash); ++e) {
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 0.f), 0.f, 1e-6f) << e;
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1.f), 1.f, 1e-6f) << e;
    }
}

TEST(Ease, BackOvershootsAndElasticRings) {
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f);
    // At 0.15 the elastic sine is at its first peak, about 1.35, well clear of 1.
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.15f), 1.f);
}

} // namespace
