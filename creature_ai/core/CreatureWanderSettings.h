// The creature's wandering, waypoints and following.
#pragma once

#include <cstdint>
#include <vector>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/math/Vector3.h"

namespace lh::creatures {

struct CreatureWanderSettings {
    WanderType wanderType = WanderType::Dynamic;
    // WanderAnchorSwitcher compares the x of this point with its active anchor's x and sends the
    // creature there when they differ. Other code that changes x therefore triggers a new move at
    // the next check.
    engine::Vector3 startPosition;
    int32_t wanderRadius = 25;
    int32_t maxWanderSlope = 30;
    engine::Vector3 wanderPoint;
    float wanderPointDistance = 0.f;
    // Not confined to the range below: WanderAnchorSwitcher sets it to 2, under the default
    // minimum of 3, and does the same with stationaryIdleSeconds.
    int32_t arrivalWait = 5;
    int32_t arrivalWaitMin = 3;
    int32_t arrivalWaitMax = 6;
    float arrivalWaitTimer = 0.f;
    std::vector<engine::Vector3> waypoints;
    WaypointMode waypointMode = WaypointMode::Loop;
    // Valid only while it is less than waypoints.size(). The list starts empty, so even the
    // initial 0 points at nothing until a waypoint is added.
    int32_t waypointIndex = 0;
    int32_t previousWaypointIndex = 0;
    bool waypointReversePause = false;
    bool waypointWaitDone = false;
    float waypointReachDistance = 4.f;
    engine::Vector3 fixedDestination;
    bool destinationReached = false;
    int32_t stationaryIdleMinSeconds = 3;
    int32_t stationaryIdleMaxSeconds = 6;
    int32_t stationaryIdleSeconds = 0;
    float stationaryIdleTimer = 0.f;
    int32_t idleAnimationCount = 1;
    bool fixedIdleAnimation = false;
    int32_t idleSoundInterval = 0;
    float idleSoundTimer = 0.f;
    int32_t idleSoundMinSeconds = 5;
    int32_t idleSoundMaxSeconds = 10;
    float followDistance = 5.f;
    engine::Vector3 followOffset;
    int32_t moveRun = 0; // 1 run, 0 walk
    int32_t moveRunBase = 1;
};

} // namespace lh::creatures
