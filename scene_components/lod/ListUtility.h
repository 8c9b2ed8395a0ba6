// Small static helpers over lists and vectors that scene components share.
#pragma once

#include "platform/math/Vector3.h"

namespace lh {

class ListUtility {
public:
    // a + (b - a) * 0.5, per component in that order (float32).
    static engine::Vector3 Midpoint(const engine::Vector3& a, const engine::Vector3& b) { return a + (b - a) * 0.5f; }
};

} // namespace lh
