// The NavMeshAgent values and set-up switches the creature set-up applies.
#pragma once

#include <cstdint>

namespace lh::creatures {

struct CreatureAgentSettings {
    float agentRadius = 0.5f;
    float agentBaseOffset = 0.f;
    float agentAngularSpeed = 2000.f;
    float agentAcceleration = 75.f;
    int32_t obstacleAvoidanceQuality = 2;
    int32_t pathRefreshQuality = 1;
    int32_t skipSetupChecks = 0; // 0 = run the set-up checks
    int32_t rootMotionPhysics = 1;
    int32_t randomStartRotation = 0;
    int32_t alignOnStart = 0;
    float runSpeedBase = 0.f;
    float rootMotionRunSpeedBase = 0.f;
};

} // namespace lh::creatures
