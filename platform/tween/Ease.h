// Easing curves of the tween kit: map a normalised time 0..1 to a progress (which may overshoot).
// Inline because the tween scheduler evaluates one per running tween per frame.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Names the easing curves and computes them from a normalised time, with no state between calls.
// Evaluate picks the formula for a curve; the bounce and elastic families are built from a single
// Out function each, mirrored for In and joined in halves for InOut. Time is not clamped on entry,
// so callers keep it in 0..1.
enum class Ease : uint8_t {
    Unset = 0, // takes the default (OutQuad for tweens, Linear for sequences)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Flash,
};

class Easing {
public:
    // Sets how far the Back curves pass their ends: with this value InBack dips to about -0.1 near
    // t = 0.42.
    static constexpr float BackOvershoot = 1.70158f;
    static constexpr float HalfPi = 1.57079633f;
    static constexpr float Pi = 3.14159265f;

    // Four parabolas of the same steepness, each shifted to its own low point and raised to meet
    // its neighbours at 1. For t = 0.5 the second applies: t becomes about -0.045 and the result
    // is 0.765625.
    static float OutBounce(float t) {
        if (t < 1.f / 2.75f) return 7.5625f * t * t;
        if (t < 2.f / 2.75f) {
            t -= 1.5f / 2.75f;
            return 7.5625f * t * t + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            t -= 2.25f / 2.75f;
            return 7.5625f * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    }

    static float OutElastic(float t) {
        // The formula alone would end near 1.0005 at t = 1, so both ends are returned directly.
        if (t <= 0.f) return 0.f;
        if (t >= 1.f) return 1.f;
        constexpr float period = 0.3f;
        // A quarter period makes the sine -1 at t = 0, so the wave starts from 0.
        constexpr float shift = period / 4.f;
        return std::pow(2.f, -10.f * t) * std::sin((t - shift) * (2.f * Pi) / period) + 1.f;
    }

    // `t` in 0..1; the ends map to 0 and 1 exactly for every curve.
    static float Evaluate(Ease ease, float t) {
        switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1.f);
        case Ease::InQuad: return t * t;
        // Unset is always OutQuad here; a sequence's Linear default has to be chosen before this
        // call.
        case Ease::Unset:
        case Ease::OutQuad: return -t * (t - 2.f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.f * t * t;
            return -2.f * t * t + 4.f * t - 1.f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            // u runs from -1 to 0 over the second half, so t = 0.75 gives u = -0.5 and 0.9375.
            float u = 2.f * t - 2.f;
            return 0.5f * u * u * u + 1.f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.f;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            float u = t - 1.f;
            return 1.f - 8.f * u * u * u * u;
        }
        // Without the test, t = 0 would give 2^-10, a small jump at the start.
        case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
            return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InBack: return t * t * ((BackOvershoot + 1.f) * t - BackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.f;
            return u * u * ((BackOvershoot + 1.f) * u + BackOvershoot) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too; the larger factor
            // brings it back to about 0.1.
            constexpr float s = BackOvershoot * 1.525f;
            float u = 2.f * t;
            if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
            u -= 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
        }
        // An In curve is its Out curve with time and value both reversed.
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs its curve at double speed and half height, meeting at 0.5. For t =
            // 0.25 this is 0.5 * (1 - 0.765625), about 0.117.
            if (t < 0.5f) return 0.5f * (1.f - OutBounce(1.f - 2.f * t));
            return 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
        case Ease::InElastic: return 1.f - OutElastic(1.f - t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic:
            if (t < 0.5f) return 0.5f * (1.f - OutElastic(1.f - 2.f * t));
            return 0.5f * OutElastic(2.f * t - 1.f) + 0.5f;
        case Ease::Flash: return FlashCurve(t);
        }
        // Reached only by a value outside the enumeration, which then reads as linear.
        return t;
    }

private:
    static float FlashCurve(float t) {
        // 0 → 1 → 0 → 1 in three equal linear steps.
        float u = t * 3.f;
        if (u < 1.f) return u;
        // The falling step: t = 0.5 gives u = 1.5 and a progress of 0.5.
        if (u < 2.f) return 2.f - u;
        return u - 2.f;
    }
};

} // namespace engine
