// The one way a creature is hurt: reaction to the attacker, block, hit effect and reaction, the
// low-health flee and the way into death.
#include <cmath>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

namespace {

// Tells whether a hit makes the creature fight back. Aggressive ones do at any confidence, Passive
// and Cautious ones need Steady or Fearless, and the remaining kinds do not.
bool Fighter(BehaviourKind kind, Confidence confidence) {
    if (kind == BehaviourKind::Aggressive) return true;
    return (kind == BehaviourKind::Passive || kind == BehaviourKind::Cautious) &&
           (confidence == Confidence::Steady || confidence == Confidence::Fearless);
}

} // namespace

// Text is held back when there is no manager or when combatTextTargets is 1; a manager without
// settings still shows it. The text starts at aimPoint, or at the creature's own position if that
// is not set.
void CreatureAiSystem::ShowDamageText(int32_t amount, bool critical) {
    CombatTextManager* texts = CombatTextManager::Instance.get();
    if (!texts || (texts->settings && texts->settings->combatTextTargets == 1)) return;
    texts->CreateCombatText(amount, aimPoint ? aimPoint->position() : transform()->position(), critical, false);
}

// Works in a fixed order: a possible change of target, the reaction of a creature not yet
// fighting, the block test, the loss of health, the low-health flee and finally death. Both
// attackerType and attacker may be empty; an empty type counts as not the player, so the damage
// text is shown.
void CreatureAiSystem::Damage(int32_t amount, std::optional<TargetType> attackerType, engine::Transform* attacker,
                              int32_t deathForceOnKill, bool critical) {
    // The player's own hits show their text through the player.
    const bool showsText = attackerType != TargetType::Player;
    engine::Animator* anim = animator.get();
    CreatureDetection* detect = detection.get();

    // Another attacker counts at most once per half second; enough of them turn the creature.
    if (combatState == 1 && attacker && attacker != currentTarget.get() && reactToOtherAttackers == 1) {
        // frameTime is advanced by Update and cleared here, so a burst of hits within 0.4 s of a
        // counted one adds nothing to the counter.
        if (frameTime >= 0.5f) {
            hitsFromOtherAttacker += 1;
            frameTime = 0.f;
        }
        // If the creature is in mid-attack the count is kept, and a later hit can still bring
        // about the switch.
        if (hitsFromOtherAttacker >= hitsBeforeTargetSwitch && attackTimer > 0.2f && !playingAttack) {
            RotateTowardsTarget();
            // Mode 0 takes the attacker as target, mode 1 asks detection for a random one, and
            // mode 2 searches for a player. Mode 0 also restarts the attack timer with a delay of
            // 3.
            if (targetSwitchMode == 0) {
                currentTarget = attacker;
                if (detect) detect->RecordTarget(attacker, false);
                attackDelay = 3.f;
                attackTimer = 0.f;
            } else if (targetSwitchMode == 1) {
                if (detect) {
                    detect->randomTargetPending = true;
                    detect->SearchForTarget();
                }
            } else if (targetSwitchMode == 2) {
                targetType = TargetType::Player;
                if (detect) detect->SearchForTarget();
            }
            if (!currentTarget && detect) detect->SearchForTarget();
            hitsFromOtherAttacker = 0;
        }
    }

    // Covers a creature at rest without a target, one on its way back to its default state, and a
    // Cautious one that has a target but is not Timid.
    const bool reacts = (!currentTarget && combatState == 0) || returningToDefault ||
                        (behaviourKind == BehaviourKind::Cautious && currentTarget && confidence != Confidence::Timid);
    if (reacts) {
        const bool escort = behaviourKind == BehaviourKind::Companion || behaviourKind == BehaviourKind::Follower;
        // A blow from the followed target ends the call here, before any health, effect or event
        // is touched.
        if (escort && followTarget && attacker == followTarget.get()) return;
        if (Fighter(behaviourKind, confidence)) {
            // With no attacker to turn on, the wider limits for an attacked creature are put in
            // place before the search, since the search should already work with them.
            if (!attacker) {
                chaseLimit = attackedChaseLimit;
                detectionRadius = attackedDetectionRadius;
                fieldOfView = attackedFieldOfView;
                if (detect) detect->SearchForTarget();
            } else {
                // Without a given type, targetType keeps its earlier value, and the test below
                // judges the attacker by that.
                if (attackerType) targetType = *attackerType;
                // The first entry of tagRelations serves as the relation to the player, here and
                // in the Timid branch below. A friendly player's hit still costs health but does
                // not start combat.
                const bool friendlyPlayer =
                    !tagRelations.empty() && tagRelations[0].relation == static_cast<int32_t>(Relation::Friendly);
                if (targetType == TargetType::Creature || targetType == TargetType::TargetObject ||
                    (targetType == TargetType::Player && !friendlyPlayer)) {
                    returningToDefault = false;
                    currentTarget = attacker;
                    if (agent) {
                        agent->SetDestination(attacker->position());
                        agent->setStoppingDistance(attackDistance);
                    }
                    // The creature has to become Aggressive, because Update runs AggressiveUpdate
                    // for that kind alone. Nothing in this method turns it back.
                    if (behaviourKind == BehaviourKind::Passive || behaviourKind == BehaviourKind::Cautious)
                        behaviourKind = BehaviourKind::Aggressive;
                    if (debugLogEnabled == 1 && debugLogTargets == 1)
                        engine::Debug::Log(std::string(CreatureTexts::RetargetLogStart) + gameObject()->name() +
                                           std::string(CreatureTexts::RetargetLogMiddle) +
                                           attacker->gameObject()->name() + std::string(CreatureTexts::RetargetLogEnd));
                    targetSystem =
                        targetType == TargetType::Creature ? attacker->GetComponent<CreatureAiSystem>() : nullptr;
                    chaseLimit = attackedChaseLimit;
                    if (detect) detect->previousLookTarget = attacker;
                    // Comes last, once the target, its system and the chase limit are in place for
                    // the combat state.
                    if (behaviour) behaviour->EnterCombat();
                }
            }
        } else if ((behaviourKind == BehaviourKind::Passive || behaviourKind == BehaviourKind::Cautious) &&
                   confidence == Confidence::Timid) {
            // A player's hit turns that first relation hostile even though the creature will not
            // fight. Cautious together with Timid is the pair for which Update calls FleeUpdate in
            // combat.
            if (attacker && attacker->gameObject()->CompareTag(playerTag) && !tagRelations.empty())
                tagRelations[0].relation = static_cast<int32_t>(Relation::Enemy);
            chaseLimit = attackedChaseLimit;
            detectionRadius = attackedDetectionRadius;
            fieldOfView = attackedFieldOfView;
            behaviourKind = BehaviourKind::Cautious;
        }
    }

    lastDamage = amount;
    if (attacker) {
        // The angle stored next decides whether a block covers this hit. With a current target it
        // is the angle to that target. A hit without an attacker leaves the previous angle in
        // place.
        lastAttacker = attacker;
        // Without a target the block faces the attacker itself.
        attackerAngle = currentTarget ? GetAngleToTarget() : AngleToPoint(attacker->position());
    }

    // An attack takes precedence over a block: the block parameter is cleared before it is read
    // below, so this hit counts as unblocked.
    if (anim && anim->GetBool(CreatureTexts::BlockParam) && anim->GetBool(CreatureTexts::AttackParam)) {
        notBlocking = 1;
        anim->SetBool(CreatureTexts::BlockParam, false);
    }

    // An immune creature passes through neither damage branch. A Follower is immune to every hit,
    // a Companion just to those of the target it follows.
    const bool immune = behaviourKind == BehaviourKind::Follower ||
                        (behaviourKind == BehaviourKind::Companion && attacker && attacker == followTarget.get());
    const bool blocked =
        !immune && anim && anim->GetBool(CreatureTexts::BlockParam) && attackerAngle <= static_cast<float>(blockAngle);
    if (blocked) {
        if (notBlocking == 0) {
            const float a = static_cast<float>(amount);
            // A higher blockDamagePercent lets less through. With 50 and a hit of 20 the result is
            // |49 * 0.01 * 20 - 20| = 10.2, which is cut to 10 when taken from health.
            const float taken = std::fabs((static_cast<float>(blockDamagePercent) - 1.f) * 0.01f * a - a);
            health -= static_cast<int32_t>(taken);
            if (showsText) ShowDamageText(static_cast<int32_t>(taken), critical);
            anim->ResetTrigger(CreatureTexts::AttackParam);
            anim->SetTrigger(CreatureTexts::HitParam);
            if (blockSoundFlag != static_cast<bool>(combatIdleClip) && !playingAttack && !turningInPlace && events)
                events->PlayBlockSound();
        }
    } else if (!immune) {
        health -= amount;
        if (showsText && !dead) ShowDamageText(lastDamage, critical);
        onDamagedEvent.Invoke();

        if (hitEffectsDisabled == 0 && !skipNextHitEffect && !hitEffects.empty() && !dead) {
            // The upper bound is exclusive, so the index stays inside the list. An entry itself
            // may be empty, hence the test that follows.
            const auto& effect =
                hitEffects[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(hitEffects.size())))];
            if (effect) {
                engine::GameObject* spawned = PrefabPool::SpawnWithLifetime(effect, engine::Vector3{},
                                                                            transform()->rotation(), hitEffectLifetime);
                if (spawned) {
                    // The effect is spawned at the origin, attached to the creature so that it
                    // moves along, and then placed at the anchor plus hitEffectOffset.
                    spawned->transform()->setParent(transform());
                    const engine::Vector3 base =
                        hitEffectAnchor == 1 && aimPoint ? aimPoint->position() : transform()->position();
                    spawned->transform()->setPosition(base + hitEffectOffset);
                }
            }
        }
        // The skip flag lasts for one unblocked hit, whether or not an effect would have been
        // shown.
        skipNextHitEffect = false;
        if (events) events->PlayImpactSound();

        if (anim) {
            int32_t count = -1;
            if (combatState == 0 || confidence == Confidence::Timid) count = hitAnimationCount;
            else if (attackType == AttackType::Melee) count = meleeHitAnimationCount;
            else if (attackType == AttackType::Ranged) count = rangedHitAnimationCount;
            // Clip numbers start at 1: a count of 3 gives 1, 2 or 3. A count still at -1 leaves
            // the parameter alone.
            if (count >= 0) anim->SetInteger(CreatureTexts::HitIndexParam, engine::Random::Range(1, count + 1));
            // The reaction plays just for a creature that stands still and is not attacking,
            // retreating, turning or already reacting, so it does not cut into those clips.
            if (hitReactionsEnabled == 1 && !isMoving && !retreating && !playingAttack && !playingHitReaction &&
                !anim->GetBool(CreatureTexts::HitParam) && !anim->GetBool(CreatureTexts::TurnParamA) &&
                !anim->GetBool(CreatureTexts::TurnParamB))
                anim->SetTrigger(CreatureTexts::HitParam);
        }
    }

    // A steady fighter near the end of its health turns to flee; this runs on the fatal hit too.
    if (behaviourKind == BehaviourKind::Aggressive && confidence == Confidence::Steady && maxHealth > 0 &&
        static_cast<float>(health) / static_cast<float>(maxHealth) <= static_cast<float>(lowHealthPercent) * 0.01f) {
        // With a lowHealthPercent of 25 and a maximum of 200, a health of 40 gives 0.2 and gets
        // here. The old path is dropped and the agent takes over rotation, so that fleeing does
        // not start with the combat movement.
        if (agent) {
            agent->updateRotation = true;
            agent->ResetPath();
            agent->setStoppingDistance(waypointReachDistance);
        }
        retreating = false;
        if (anim) anim->SetBool(CreatureTexts::RetreatParam, false);
        if (events) {
            events->ChangeBehaviour(BehaviourKind::Cautious);
            events->ChangeConfidence(Confidence::Timid);
        }
    }

    // The dead flag keeps later hits from starting death again. deathForce is stored first so that
    // it is set by the time DeadState runs.
    if (health <= 0 && !dead) {
        deathForce = deathForceOnKill;
        if (behaviour) behaviour->DeadState();
    }
}

} // namespace lh::creatures
