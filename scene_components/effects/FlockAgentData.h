// One agent as the flock's compute kernel reads and writes it: 64 packed little-endian bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/math/Vector3.h"

namespace lh {

struct FlockAgentData {
    engine::Vector3 position;          // written by the CPU
    engine::Vector3 direction;         // the agent's forward, written by the CPU
    engine::Vector3 flockHeading;      // sum of the neighbours' directions
    engine::Vector3 flockCentre;       // sum of the neighbours' positions
    engine::Vector3 separationHeading; // away from the close neighbours
    int32_t flockmateCount;            // number of neighbours
};

static_assert(std::is_trivially_copyable_v<FlockAgentData> && std::is_standard_layout_v<FlockAgentData>);
static_assert(sizeof(FlockAgentData) == 64);
static_assert(offsetof(FlockAgentData, position) == 0);
static_assert(offsetof(FlockAgentData, direction) == 12);
static_assert(offsetof(FlockAgentData, flockHeading) == 24);
static_assert(offsetof(FlockAgentData, flockCentre) == 36);
static_assert(offsetof(FlockAgentData, separationHeading) == 48);
static_assert(offsetof(FlockAgentData, flockmateCount) == 60);

} // namespace lh
