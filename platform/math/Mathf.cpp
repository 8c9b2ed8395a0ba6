// Mathf: the parts that need <cmath> or more than a line.
#include "platform/math/Mathf.h"

#include "platform/runtime/Time.h"

#include <cmath>

namespace engine {

namespace {

// Casting a double outside the int32_t range is undefined, so the ends are caught first: NaN gives
// 0, and 3e9 gives 2147483647.
int32_t SaturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

} // namespace

// This and the wrappers below compute in double and round to float once, at the end.
float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Pow(float f, float p) {
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
float Mathf::Log(float f, float p) {
    // Change of base: Log(8, 2) is ln 8 / ln 2 = 3.
    return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
}
float Mathf::Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }

int32_t Mathf::Abs(int32_t value) {
    // The minimum has no positive counterpart in int32_t and negating it would overflow, so the
    // result is one short of the true magnitude.
    if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return value < 0 ? -value : value;
}

float Mathf::Min(std::span<const float> values) {
    // An empty list gives 0 in all four span overloads, so a caller cannot tell it from a real 0.
    if (values.empty()) return 0.0f;
    float result = values[0];
    for (float v : values.subspan(1)) result = Min(result, v);
    return result;
}

float Mathf::Max(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    // Starting from the first value, not from 0, gives an all-negative list its real maximum: {-3,
    // -1} gives -1.
    float result = values[0];
    for (float v : values.subspan(1)) result = Max(result, v);
    return result;
}

int32_t Mathf::Min(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    int32_t result = values[0];
    for (int32_t v : values.subspan(1)) result = Min(result, v);
    return result;
}

int32_t Mathf::Max(std::span<const int32_t> values) {
    if (values.empty()) return 0;
    int32_t result = values[0];
    for (int32_t v : values.subspan(1)) result = Max(result, v);
    return result;
}

// nearbyint follows the current rounding mode, which is round-half-to-even unless someone changed it;
// doing it by hand keeps the result independent of that.
static double RoundHalfEven(double d) {
    double floorValue = std::floor(d);
    double diff = d - floorValue;
    if (diff > 0.5) return floorValue + 1.0;
    if (diff < 0.5) return floorValue;
    // An exact tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4. For -2.5 the floor is -3,
    // which is odd, so the result is -2.
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(static_cast<double>(f)));
}

int32_t Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
int32_t Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int32_t Mathf::RoundToInt(float f) {
    // Infinities saturate to the int32_t limits and NaN becomes 0, as in CeilToInt and FloorToInt.
    if (!std::isfinite(f)) return SaturateToInt(static_cast<double>(f));
    return SaturateToInt(RoundHalfEven(static_cast<double>(f)));
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // More than half a turn forward is shorter backward. From 350 to 10, delta is 20, so t = 0.5
    // gives 360: the result is not wrapped back into 0..360.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it, even if it is a full turn from
    // current: 350 towards 10 with maxDelta 30 gives 10, but with maxDelta 5 it gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends, so the blend starts and stops gently; t =
    // 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    // No speed limit: an infinite maxSpeed makes the clamp on the distance have no effect.
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, Time::deltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negation so that NaN is caught too. The velocity stays untouched, so a paused
    // frame does not disturb the motion, and the division by deltaTime below never sees zero.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The step aims at a target pulled in to the clamped distance, which is why the real one was
    // kept in originalTarget.
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    // Critically damped spring step. From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5:
    // omega 2, change -10, temp -10, so output = 10 - 20 * 0.3683 = 2.63 and the velocity becomes
    // 7.37.
    float output = target + (change + temp) * decay;
    // Both sides agree when the step has reached or passed the real target from the side it
    // started on; it then lands exactly there with velocity 0.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, Time::deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves the target to the equivalent angle nearest current, so that the damping takes the
    // short way: from 350, a target of 10 becomes 370. The result can therefore pass 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::PingPong(float t, float length) {
    // One full cycle is there and back, twice the length: with length 3, t = 4 gives 3 - |4 - 3| =
    // 2.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// value & (value - 1) clears the lowest set bit, leaving 0 if it was the only one. Zero would pass
// that too, hence the first test.
bool Mathf::IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

int32_t Mathf::NextPowerOfTwo(int32_t value) {
    if (value <= 0) return 0;
    // 1 << 30 is the largest power of two in int32_t, so larger values get a result below
    // themselves; without this stop the loop would shift past the range.
    if (value > (1 << 30)) return 1 << 30;
    int32_t result = 1;
    while (result < value) result <<= 1;
    return result;
}

int32_t Mathf::ClosestPowerOfTwo(int32_t value) {
    if (value <= 1) return 1;
    int32_t next = NextPowerOfTwo(value);
    if (next == value) return value;
    int32_t previous = next >> 1;
    if (value > (1 << 30)) return 1 << 30;
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
    return (next - value) <= (value - previous) ? next : previous;
}

float Mathf::GammaToLinearSpace(float value) {
    // The sRGB curve is linear near black. Negative input stays on this branch too, so Pow does
    // not get a negative base.
    if (value <= 0.04045f) return value / 12.92f;
    return Pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    // Negative input is cut to 0 here, so it does not survive a round trip through
    // GammaToLinearSpace.
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * Pow(value, 1.0f / 2.4f) - 0.055f;
}

} // namespace engine
