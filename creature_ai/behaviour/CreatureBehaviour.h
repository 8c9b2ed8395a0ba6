// The creature's combat behaviour component: the kind routines, combat entry and exit, death, and
// the routines that bring a creature back to its out-of-combat life.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class CreatureAiSystem;

class CreatureBehaviour : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;
    float blockTimer = 0.f;
    bool retreatCooldown = false; // no new retreat starts while set
    float freeSpaceBehind = 0.f;
    bool targetDeathHandled = false;
    int32_t savedDetectionRadius = 0;

    void Awake() override;
    // The attack, hit-reaction and idle-action flags from the clip playing on the base layer.
    void CheckAnimationState();
    // Combat entry, also for a creature already in combat: the hit trigger reset, combatState 1, the
    // combat Animator bools and running; a timid creature raises its combat-entry event.
    void EnterCombat();
    // The death: dead, the death event, the summoner's count, the agent stopped and off, then the
    // death animation (deathType 0) with detection, commands and the main collider switched off.
    void DeadState();
};

} // namespace lh::creatures
