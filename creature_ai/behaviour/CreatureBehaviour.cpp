// The combat behaviour's wake-up, its reading of the clip that plays, combat entry and exit, and death.
#include "creature_ai/behaviour/CreatureBehaviour.h"

#include <algorithm>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace lh::creatures {

namespace {

// By identity; an empty slot never matches.
template <size_t N> bool OneOf(const ClipSlot& clip, const std::array<ClipSlot, N>& slots) {
    // Without the first test, a creature with no current clip would match an unfilled slot in the
    // array and count as playing that kind of clip.
    return clip && std::find(slots.begin(), slots.end(), clip) != slots.end();
}

} // namespace

void CreatureBehaviour::Awake() {
    system = GetComponent<CreatureAiSystem>();
    if (system) savedDetectionRadius = system->detectionRadius;
    // These calls are reached by name, so each registered string has to match the one used to
    // schedule it.
    RegisterMessage(std::string(ResumeTargetSearchCall), [this] { ResumeTargetSearch(); });
    RegisterMessage(std::string(EndRetreatCooldownCall), [this] { EndRetreatCooldown(); });
    RegisterMessage(std::string(EndBlockCall), [this] { EndBlock(); });
}

void CreatureBehaviour::ResumeTargetSearch() {
    // Cleared before the search, so a target found by it starts with its death not yet handled.
    targetDeathHandled = false;
    if (system && system->detection) system->detection->SearchForTarget();
}

void CreatureBehaviour::EndBlock() {
    if (system && system->animator) system->animator->SetBool(CreatureTexts::BlockEndParam, false);
}

bool CreatureBehaviour::HasReachedDestination() const {
    const engine::NavMeshAgent* agent = system ? system->agent.get() : nullptr;
    // While a path is still being computed, the remaining distance may not describe the new
    // destination, so a pending path counts as not arrived. Without an agent the answer is false.
    return agent && agent->remainingDistance() <= agent->stoppingDistance() && !agent->pathPending();
}

// Derives the playing flags from the current clip, by combat state and attack type. A combination
// with no branch here leaves its flags as they were.
void CreatureBehaviour::CheckAnimationState() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::Animator* animator = s.animator.get();
    const bool melee = s.attackType == AttackType::Melee;
    const bool ranged = s.attackType == AttackType::Ranged;
    if (s.combatState == 1) {
        if (melee) {
            s.playingAttack = OneOf(s.currentClip, s.meleeAttackClips);
            // An attack ends a block step.
            if (s.playingAttack && s.notBlocking == 0) {
                s.notBlocking = 1;
                if (animator) {
                    animator->SetBool(CreatureTexts::BlockParam, false);
                    animator->ResetTrigger(CreatureTexts::HitParam);
                }
            }
        } else if (ranged) {
            s.playingAttack = OneOf(s.currentClip, s.rangedAttackClips);
        }
    }
    if (s.combatState == 0) {
        s.playingHitReaction = OneOf(s.currentClip, s.hitClips);
        s.playingIdleAction = OneOf(s.currentClip, s.idleActionClips);
    } else if (s.combatState == 1 && melee) {
        // A hit clip ends the block as well, but here the flag and the animator are written on
        // every check while it plays.
        if (OneOf(s.currentClip, s.combatHitClips)) {
            s.playingHitReaction = true;
            s.notBlocking = 1;
            if (animator) animator->SetBool(CreatureTexts::BlockParam, false);
        } else {
            s.playingHitReaction = false;
        }
    } else if (s.combatState == 1 && ranged) {
        // Ranged creatures have their own hit clips, and this branch leaves the block state alone.
        s.playingHitReaction = OneOf(s.currentClip, s.rangedHitClips);
    }
}

void CreatureBehaviour::EnterCombat() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (engine::Animator* animator = s.animator.get()) {
        // A hit trigger left over from before the fight would otherwise still be waiting when the
        // combat states begin.
        animator->ResetTrigger(CreatureTexts::HitParam);
        animator->SetBool(CreatureTexts::WanderParam, false);
        animator->SetBool(CreatureTexts::CombatParam, true);
    }
    s.combatState = 1;
    s.moveRun = 1;
    // Raised last, so listeners already find combatState at 1 and the creature running. It is
    // raised again on each call, as nothing here checks for a fight already under way.
    if (s.confidence == Confidence::Timid) s.onTimidCombatEntryEvent.Invoke();
}

// Takes the creature out of combat: starting behaviour and confidence return, timers and targets
// are cleared, and wandering, recovery and the way home are left to coroutines.
void CreatureBehaviour::DefaultState() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    // Restored before the agent is set up below, because the stopping distance depends on the
    // behaviour kind.
    s.behaviourKind = s.startBehaviour;
    s.confidence = s.startConfidence;
    s.combatState = 0;
    s.cullingAllowed = 1;
    s.notBlocking = 1;
    s.attackTimer = 0.f;
    s.runAttackTimer = 0.f;
    s.playingAttack = false;
    s.warningPlayed = false;
    engine::Animator* animator = s.animator.get();
    if (animator) {
        animator->SetBool(CreatureTexts::TurnParamB, false);
        animator->SetBool(CreatureTexts::TurnParamA, false);
        animator->SetBool(CreatureTexts::BlockParam, false);
        // Triggers stay set until used, so an unused hit or attack could otherwise play after the
        // fight is over.
        animator->ResetTrigger(CreatureTexts::HitParam);
        animator->ResetTrigger(CreatureTexts::AttackParam);
        animator->SetBool(CreatureTexts::CombatParam, false);
    }
    // The target is forgotten; the follow target stays.
    s.currentTarget = nullptr;
    s.detectedTargets.clear();
    s.detectedObjects.clear();
    s.targetSystem = nullptr;
    s.moveRun = s.moveRunBase;
    s.combatEnded = true;
    if (engine::NavMeshAgent* agent = s.agent.get()) {
        // A companion stops at its follow distance; other kinds stop at the distance at which a
        // waypoint counts as reached.
        agent->setStoppingDistance(s.behaviourKind == BehaviourKind::Companion ? s.followDistance
                                                                               : s.waypointReachDistance);
        agent->updateRotation = true;
    }
    if (animator) animator->SetBool(CreatureTexts::RetreatParam, false);
    s.retreating = false;
    s.retreatTimer = 0.f;
    s.warningTimer = 0.f;
    s.returnToDefaultTimer = 0.f;
    s.returningToDefault = false;
    StartCoroutine(ResumeWander(s.resumeDelayed == 1 ? 1.f : 0.f));
    // Mode 1 refills health at once and mode 2 leaves it to a coroutine; with other values health
    // stays as the fight left it.
    if (s.healthRecovery == 1) s.health = s.maxHealth;
    else if (s.healthRecovery == 2) StartCoroutine(RecoverHealth());
    if (s.returningToStart) StartCoroutine(ReturnToStart());
}

void CreatureBehaviour::DeadState() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    s.dead = true;
    // Listeners run while the summoner link and the agent are still in place, but already see the
    // creature as dead.
    s.onDeathEvent.Invoke();
    if (CreatureAiSystem* leader = s.summoner.get()) {
        if (leader->summonerKeepsCount == 0) leader->summonedCount -= 1;
        // Dropping the link means a second call cannot lower the summoner's count again.
        s.summoner = nullptr;
    }
    if (engine::NavMeshAgent* agent = s.agent.get(); agent && agent->enabled()) {
        // The path is cleared and the agent stopped before it is disabled, since a disabled agent
        // does not accept these calls.
        agent->ResetPath();
        agent->setIsStopped(true);
        agent->setEnabled(false);
    }
    if (s.setup) s.setup->BeginRagdollDeath();
    // Type 1 hands the body to the ragdoll; type 0 turns off detection, events and the main
    // collider and plays a death animation.
    if (s.deathType == 1) {
        if (s.setup) s.setup->EnableRagdoll();
    } else if (s.deathType == 0) {
        if (s.detection) s.detection->setEnabled(false);
        if (s.events) s.events->setEnabled(false);
        if (s.mainCollider) s.mainCollider->setEnabled(false);
        if (engine::Animator* animator = s.animator.get()) {
            animator->ResetTrigger(CreatureTexts::HitParam);
            animator->ResetTrigger(CreatureTexts::AttackParam);
            animator->SetTrigger(CreatureTexts::DeathParam);
            // The upper bound is exclusive for whole numbers, hence the + 1: a count of 3 gives 1,
            // 2 or 3.
            animator->SetInteger(CreatureTexts::DeathNumberParam, engine::Random::Range(1, s.deathAnimationCount + 1));
        }
    }
    // The bar object also carries the name, so it fades if either one was shown.
    if ((s.showHealthBar == 1 || s.showNameText == 1) && s.healthBarPrefab && s.healthBarObject)
        if (auto* bar = s.healthBarObject->GetComponent<WorldHealthBar>()) bar->FadeOut();
}

} // namespace lh::creatures
