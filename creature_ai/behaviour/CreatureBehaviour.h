// The creature's combat behaviour component: the kind routines, combat entry and exit, death, the
// attack and retreat tactics, and the routines that bring a creature back to its out-of-combat life.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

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

    // Names of the operations invoked by name.
    static constexpr std::string_view ResumeTargetSearchCall = "ResumeTargetSearch";
    static constexpr std::string_view EndRetreatCooldownCall = "EndRetreatCooldown";
    static constexpr std::string_view EndBlockCall = "EndBlock";

    void Awake() override;

    // The kind routines the driver runs each frame while the agent is enabled
    // (CreatureBehaviourCombat.cpp). Aggressive and cautious ones only in combat.
    void AggressiveUpdate();
    // Watches; after cautiousSeconds the creature turns aggressive until combat ends.
    void CautiousUpdate();
    // A timid creature runs from its target until it is beyond the chase limit.
    void FleeUpdate();
    // Adopts its leader's enemies and fights them; in and out of combat.
    void CompanionUpdate();
    // A new flee point 30 away from the target, scattered by up to 10, once the last is reached.
    void FleeFromTarget();
    void ResumeTargetSearch();
    void EndRetreatCooldown() { retreatCooldown = false; }
    void EndBlock();

    // The attack, hit-reaction and idle-action flags from the clip playing on the base layer.
    void CheckAnimationState();
    // Combat entry, also for a creature already in combat: the hit trigger reset, combatState 1, the
    // combat Animator bools and running; a timid creature raises its combat-entry event.
    void EnterCombat();
    // Combat exit: the start kind and confidence back, the target forgotten (the follow target
    // kept), the retreat ended; then wandering resumes, health recovers and, when asked, the
    // creature walks back to its start.
    void DefaultState();
    // The death, once: the death event, the summoner's count, the agent stopped and off, the death
    // sequence, then the ragdoll (deathType 1) or the death animation with detection, commands and
    // the main collider switched off (deathType 0); the health bar fades out.
    void DeadState();
    bool HasReachedDestination() const;

    // The tactics the fighting routines run in this order each frame (CreatureBehaviourTactics.cpp).
    // Approach, close-in, attack timing and choice, and attacks while moving.
    void AttackState();
    // A guarded pause of 3 s in the combat idle clip; an interrupted one keeps its time.
    void BlockStep();
    // Backs away from a target that came within the trigger distance in front, space permitting.
    void StartRetreat();
    // Walks backwards facing the target, then returns, with a follow-up attack at mid range.
    void RetreatStep();

    // The out-of-combat life (CreatureBehaviourRecovery.cpp).
    // After `delay` seconds: the next wander destination of the creature's wander type.
    engine::Coroutine ResumeWander(float delay);
    // Regenerates until full or back in combat; out of combat it ends at full health. Ends on death.
    engine::Coroutine RecoverHealth();
    // Walks to startPosition nearly blind (detection radius 1) and restores detection on arrival
    // or death.
    engine::Coroutine ReturnToStart();

private:
    // Step 5 of AttackState: false when the routine stops there (no moving attack after it).
    bool Attack();
    void AttackWhileMoving();
};

} // namespace lh::creatures
