// A float animator parameter and the range its random values come from.
#pragma once

#include "platform/math/Random.h"

#include <string>

namespace lh {

struct RandomFloatParameter {
    std::string Name;
    float Min = 0.f;
    float Max = 0.f;

    // One draw from the engine's generator, both ends included.
    float Pick() const { return engine::Random::Range(Min, Max); }
};

} // namespace lh
