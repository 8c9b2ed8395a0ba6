// What a UI mesh mirror last built from: the rect's pose, size and local corners.
#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace lh {

struct MirrorState {
    engine::Vector3 position;
    // All zero until the first successful rebuild, so any real rotation differs from it.
    engine::Quaternion rotation{0.f, 0.f, 0.f, 0.f};
    engine::Vector3 scale;
    engine::Vector3 size;
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; the quad builders' vertices.
    std::array<engine::Vector3, 4> corners{};
};

} // namespace lh
