// The 300 directions an agent tries when it looks for a way round an obstacle: a golden-ratio
// spiral from straight ahead (0, 0, 1) to straight back, so near-ahead directions come first.
#pragma once

#include <array>

#include "platform/math/Vector3.h"

namespace lh {

struct FlockViewDirections {
    static constexpr int Count = 300;
    // Built once, on first use.
    static const std::array<engine::Vector3, Count>& Directions();
};

} // namespace lh
