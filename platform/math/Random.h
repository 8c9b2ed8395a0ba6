// The one global random generator: Marsaglia's xorshift128, seeded by InitState, one draw per value taken.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

class Random {
public:
    // Seed used at process start and again at every runtime reset, so runs repeat unless someone
    // seeds otherwise. One generator for the process, unguarded: draw on the main thread only.
    static constexpr int32_t DefaultSeed = 0x5EED;

    struct State {
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // s0 = seed, then each next word is previous * 1812433253 + 1.
    static void InitState(int32_t seed);
    static State state();
    static void setState(const State& state);

    // Draws one 32-bit word.
    static uint32_t NextUInt();

    // [min, max): max excluded, equal bounds give min. When min > max the first argument stays inclusive:
    // Range(10, 0) gives 1..10.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // [min, max], both ends reachable; the bounds may come in either order.
    static float Range(float min, float max);
    // [0, 1], both ends reachable: a 23-bit draw divided by 2^23 - 1.
    static float value();

    // Uniform in the disc / ball of radius 1 (the rim can be hit); fixed draws per call (2, 3 and 2).
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    // A uniformly distributed unit rotation (three draws).
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }

    // Hue, saturation, value and alpha drawn in that order, each uniform in its range.
    static Color ColorHSV();
    static Color ColorHSV(float hueMin, float hueMax);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax);
    static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                          float valueMax, float alphaMin, float alphaMax);
};

} // namespace engine
