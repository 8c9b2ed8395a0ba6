// Random: xorshift128 state and the draws built on it.
#include "platform/math/Random.h"

#include <cmath>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

namespace {

// Builds the four state words from one seed, with unsigned arithmetic that wraps modulo 2^32. The
// + 1 keeps the state from being all zero: seed 0 gives s0 = 0 but s1 = 1, so InitState needs no
// zero check of its own.
Random::State MakeState(int32_t seed) {
    Random::State s;
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

// The state is a function-local static, built on the first call, so a draw made during static
// initialisation still finds a seeded generator. Callers get a reference and change the state in
// place.
Random::State& Current() {
    static Random::State state = MakeState(Random::DefaultSeed);
    return state;
}
const ResetWithRuntime stateReset{[] { Current() = MakeState(Random::DefaultSeed); }};

} // namespace

void Random::InitState(int32_t seed) { Current() = MakeState(seed); }

Random::State Random::state() { return Current(); }

void Random::setState(const State& state) {
    // All-zero is xorshift's one fixed point; it would yield zeros forever.
    if (state == State{}) {
        Current() = MakeState(DefaultSeed);
        return;
    }
    Current() = state;
}

// One xorshift128 step: the words move down one place and the new s3 is both stored and returned.
// t has to be taken before s0 is overwritten.
uint32_t Random::NextUInt() {
    State& s = Current();
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    // s3 still holds its old value here, which has just been copied to s2; the new word mixes that
    // value with t.
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // Equal bounds return before drawing, so such a call does not advance the sequence.
    if (minInclusive == maxExclusive) return minInclusive;
    // Width as unsigned so that the full int32 span does not overflow; the product maps the draw without bias
    // worth noticing and without a second draw.
    bool ascending = minInclusive < maxExclusive;
    uint64_t width = ascending ? static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive)
                               : static_cast<uint64_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    // Multiply and shift scales the 32-bit draw to 0..width-1 without a modulo. For Range(0, 10) a
    // draw of 0x80000000 gives (2^31 * 10) >> 32 = 5. Width is at most 2^32 - 1, so the product
    // fits in 64 bits.
    uint64_t offset = (static_cast<uint64_t>(NextUInt()) * width) >> 32;
    int64_t result = ascending ? static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset)
                               : static_cast<int64_t>(minInclusive) - static_cast<int64_t>(offset);
    return static_cast<int32_t>(result);
}

// Keeps the low 23 bits, which a float holds exactly; the largest, 8388607, divides to exactly 1.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) {
    float t = value();
    // Weighted form so that t == 0 and t == 1 give the bounds exactly.
    return min * (1.0f - t) + max * t;
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // The area within radius r grows with r squared, so the square root keeps the points from
    // crowding the centre: a draw of 0.25 gives radius 0.5.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    // Slices of a sphere of equal height have equal surface area, so a uniform z with a uniform
    // angle covers the surface evenly.
    float z = value() * 2.0f - 1.0f;
    float angle = value() * 2.0f * Mathf::PI;
    // Max keeps a rounding error in 1 - z * z from reaching sqrt as a negative number and giving
    // NaN.
    float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
    // 0.5.
    return direction * std::cbrt(value());
}

Quaternion Random::rotation() {
    // Shoemake's method: three uniform draws give a uniform point on the unit 3-sphere.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    // The squares of the four components add up to a * a + b * b = 1, so Normalize has just
    // rounding error to remove.
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV() { return ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }

Color Random::ColorHSV(float hueMin, float hueMax) {
    return ColorHSV(hueMin, hueMax, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax) {
    return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, 0.0f, 1.0f, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax) {
    return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, 1.0f, 1.0f);
}

// The other overloads end up here, so a call takes four draws even when a range is a single value,
// such as alpha 1..1. Separate statements fix the order of the draws; as arguments of one call
// their order would be unspecified.
Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color result = Color::HSVToRGB(h, s, v, true);
    result.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return result;
}

} // namespace engine
