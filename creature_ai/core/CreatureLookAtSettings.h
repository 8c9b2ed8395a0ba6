// The creature's head look-at weights and limits.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"

namespace lh::creatures {

struct CreatureLookAtSettings {
    float combatHeadWeight = 0.5f;
    float combatBodyWeight = 0.35f;
    float idleLookWeight = 0.85f;
    float idleBodyWeight = 0.08f;
    int32_t lookAtDistance = 15;
    float lookHeightOffset = 0.f;
    float lookHeightAtRange = 0.f;
    int32_t lookAtEnabled = 0;
    float lookAtSpeed = 1.25f;
    int32_t lookAtAngleLimitIdle = 75;
    int32_t lookAtAngleLimitCombat = 45;
    int32_t lookAtAngleLimit = 0;
    engine::Vector3 lookAheadPoint; // the set-up puts it one unit ahead of the creature
    float lookWeight = 0.f;
};

} // namespace lh::creatures
