// Scalar maths in float32 with the engine's rules for rounding, wrapping angles, clamping and smoothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = 0.0174532924f;
    static constexpr float Rad2Deg = 57.2957802f;
    // The smallest positive denormal; we never flush denormals, so this is the engine's desktop value.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // The transcendental functions go through double and round once, as the engine does. They stay
    // out of line: a call the compiler folds at build time may round differently from the library's.
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);
    // Exact in IEEE arithmetic (the double root rounds to the float root), so inline and folded agree.
    static float Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float p);
    static float Log10(float f);

    static float Abs(float f) { return std::fabs(f); }
    // Abs(INT32_MIN) has no int32 answer; it saturates to INT32_MAX.
    static int32_t Abs(int32_t value);

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // Of a list: an empty list gives 0.
    static float Min(std::span<const float> values);
    static float Max(std::span<const float> values);
    static float Min(std::initializer_list<float> values) { return Min(std::span(values.begin(), values.size())); }
    static float Max(std::initializer_list<float> values) { return Max(std::span(values.begin(), values.size())); }
    static int32_t Min(std::span<const int32_t> values);
    static int32_t Max(std::span<const int32_t> values);
    static int32_t Min(std::initializer_list<int32_t> values) { return Min(std::span(values.begin(), values.size())); }
    static int32_t Max(std::initializer_list<int32_t> values) { return Max(std::span(values.begin(), values.size())); }

    static float Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
    static float Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
    // Half-way cases go to the even neighbour (10.5 -> 10, 11.5 -> 12).
    static float Round(float f);
    // The *ToInt forms saturate at the int32 range and give 0 for NaN.
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);

    // 1 for positive and zero, -1 for negative (and for NaN).
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // NaN passes through Clamp unchanged, as the engine's comparisons let it.
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    // NaN clamps to 0, so an interpolation driven by a broken t rests at its start.
    static constexpr float Clamp01(float value) {
        if (!(value >= 0.0f)) return 0.0f;
        if (value > 1.0f) return 1.0f;
        return value;
    }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float LerpAngle(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Returns `target` exactly as given (not wrapped) once it is within the step.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest difference, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    static float SmoothStep(float from, float to, float t);
    // Critically damped smoothing that never overshoots. A deltaTime of zero or less (a paused clock) leaves
    // the value and the velocity as they are instead of dividing by zero.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    // Loops t into [0, length]; float rounding can give exactly `length` (Repeat(-1e-6, 360) == 360).
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length);

    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    static bool IsPowerOfTwo(int32_t value);
    // NextPowerOfTwo of a non-positive value is 0, ClosestPowerOfTwo of one is 1; both cap at 2^30.
    static int32_t NextPowerOfTwo(int32_t value);
    static int32_t ClosestPowerOfTwo(int32_t value);

    // The sRGB transfer curve.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

} // namespace engine
