// The creature's debug output switches: a master switch and one per kind of output.
#pragma once

#include <cstdint>

namespace lh::creatures {

struct CreatureDebugSettings {
    int32_t debugLogEnabled = 0;
    int32_t debugLogTargets = 1;
    int32_t debugDrawLines = 1;
    int32_t debugLogObstructions = 1;
    int32_t logProjectileHits = 1;
};

} // namespace lh::creatures
