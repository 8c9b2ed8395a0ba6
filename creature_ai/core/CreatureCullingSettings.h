// The creature's visibility culling switches and timer.
#pragma once

#include <cstdint>

namespace lh::creatures {

// returningToStart, which blocks culling, lives with the combat routines that set it.
struct CreatureCullingSettings {
    int32_t visibilityCulling = 0;
    int32_t cullingActive = 0;
    int32_t cullingRendererCount = 1; // 0 the first two renderers, 1 the first three, 2 all four
    int32_t cullingDelay = 0;
    int32_t cullingDelaySeconds = 5;
    float cullingTimer = 0.f;
    int32_t cullingAllowed = 1;
};

} // namespace lh::creatures
