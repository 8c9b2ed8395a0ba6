// The settings and state of the combat routines: block, retreat, moving attacks, warnings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/runtime/Coroutine.h"

namespace lh::creatures {

struct CreatureCombatRoutineSettings {
    int32_t blockEnabled = 0;
    int32_t blockChance = 80;
    int32_t blockRoll = 0;
    int32_t retreatMode = 1;
    int32_t retreatChance = 50;
    int32_t retreatRoll = 0;
    int32_t retreatDistance = 12;
    engine::Vector3 retreatPoint;
    float retreatTimer = 0.f;
    float retreatDuration = 0.f;
    int32_t retreatDurationMin = 3;
    int32_t retreatDurationMax = 4;
    float retreatSpeed = 1.f;
    bool retreating = false;
    // Walking back to the start after a chase was given up; such a creature is never culled.
    bool returningToStart = false;
    float runAttackTimer = 0.f;
    int32_t runAttackDelay = 0;
    int32_t runAttackDelayMin = 2;
    int32_t runAttackDelayMax = 4;
    float runAttackReach = 3.f;
    bool skipNextAttack = false;
    int32_t useSecondaryAttacks = 1; // 0 = on
    int32_t approachPreArm = 1;      // 0 = on
    float closeInTimer = 0.f;
    int32_t closeInInterval = 4;
    int32_t cautiousSeconds = 8;
    int32_t warningAnimation = 0;
    bool warningPlayed = false;
    float warningTimer = 0.f;
    int32_t companionAssistMode = 0;
    int32_t resumeDelayed = 0;
    engine::CoroutineHandle healRoutine;
    std::vector<std::string> activeEffects; // damage-over-time effects on this creature
};

} // namespace lh::creatures
