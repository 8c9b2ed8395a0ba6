// The attack and retreat tactics of a fighting creature: approach and attack timing, the attack and
// ability choice, attacks while moving, the block step, and the retreat with its return.
#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/behaviour/CreatureVariantPicker.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

using T = CreatureTexts;

// Pitch in -180..180: the Euler x above 180 read as negative.
float Pitch(const engine::Transform& t) {
    // 350 becomes -10, so the slope correction in RetreatStep sees a tilt of 10 degrees and not
    // 350.
    const float x = t.eulerAngles().x;
    return x > 180.f ? x - 360.f : x;
}

// The ray the retreat measures the space behind with: from the head, straight back.
bool RayBehind(const CreatureAiSystem& s, const engine::Transform& self, engine::RaycastHit& hit) {
    const engine::Vector3 from = s.headTransform ? s.headTransform->position() : self.position();
    // The ray is no longer than retreatDistance, so a miss means that whole stretch is free.
    return engine::Physics::Raycast(from, -self.forward(), hit, static_cast<float>(s.retreatDistance));
}

} // namespace

// The approach and close-in steps come first and also serve a creature that may not attack yet.
// The gate after them lets only a fighting creature go on to the timer, the attack choice and the
// moving attack.
void CreatureBehaviour::AttackState() {
    if (!system || !system->agent || !system->currentTarget) return;
    CreatureAiSystem& s = *system;
    engine::NavMeshAgent& agent = *s.agent;
    const engine::Vector3 target = s.currentTarget->position();
    const bool melee = s.attackType == AttackType::Melee;
    const bool ranged = s.attackType == AttackType::Ranged;

    // Melee creatures always follow the target. A ranged one with a blocked line moves up only if
    // obstructedShotResponse is not 0; with 0 it keeps its old destination.
    if (s.distanceToTarget > s.waypointReachDistance && !s.returningToDefault &&
        (melee || (ranged && (!s.lineOfAttackBlocked || s.obstructedShotResponse != 0))))
        agent.SetDestination(target);

    // Response 2 shortens the stopping distance by 5 each interval, as long as it is above 10.
    // From 22 it goes to 17, 12 and 7 and then stays, which brings the creature round the obstacle
    // step by step.
    if (s.lineOfAttackBlocked && s.obstructedShotResponse == 2) {
        s.closeInTimer += engine::Time::deltaTime();
        if (s.closeInTimer >= static_cast<float>(s.closeInInterval) && agent.stoppingDistance() > 10.f) {
            agent.SetDestination(target);
            agent.setStoppingDistance(agent.stoppingDistance() - 5.f);
            s.closeInTimer = 0.f;
        }
    }

    if (s.combatState != 1 || s.returningToDefault || s.switchingAttackType) return;

    // The attack timer counts only while the creature stands within its stopping distance. A melee
    // creature still on its way has the timer held 0.25 s short when approachPreArm is 0: with a
    // delay of 2 s it arrives at 1.75 s.
    if (agent.stoppingDistance() > agent.remainingDistance() && !s.isMoving && !s.playingAttack) {
        s.attackTimer += engine::Time::deltaTime();
        if (s.attackTimer >= s.attackDelay && !s.playingHitReaction && s.notBlocking == 1) {
            const float aimHeight = s.aimPoint ? s.aimPoint->position().y : transform()->position().y;
            // Compares the target's own position with this creature's aim point, or with its body
            // when no aim point is set.
            const float h = std::fabs(target.y - aimHeight);
            const bool tooHigh = h > s.maxMeleeHeightDifference;
            // A ranged attack needs just a clear line here, since Attack tests its angle. Melee
            // also needs a finished path, a small enough angle and a reachable height. If one of
            // these fails, the full timer stays, so the attack comes as soon as it clears; only
            // excess height starts the wait over.
            const bool ahead =
                (ranged && !s.lineOfAttackBlocked) ||
                (melee && !agent.pathPending() && s.destinationAngle <= static_cast<float>(s.meleeHitAngle) &&
                 !tooHigh && !s.lineOfAttackBlocked);
            if (ahead) {
                if (!Attack()) return;
            } else if (melee && tooHigh) {
                s.attackTimer = 0.f;
            }
        }
    } else if (agent.remainingDistance() > agent.stoppingDistance() && melee && s.notBlocking == 1 &&
               s.approachPreArm == 0) {
        // Armed on the way in: the attack follows soon after arrival.
        s.attackTimer = s.attackDelay - 0.25f;
    }
    AttackWhileMoving();
}

// Relies on AttackState having checked system and currentTarget. It returns false when the attack
// is refused or put off, and the caller then skips the moving attack for that frame.
bool CreatureBehaviour::Attack() {
    CreatureAiSystem& s = *system;
    engine::Animator* animator = s.animator.get();
    const float angle = s.GetAngleToTarget();
    // Three refusals use up the waiting time: a ranged target outside the angle, enough hits from
    // another attacker, and the skip flag RetreatStep leaves after its follow-up. The flag is
    // spent here, so it costs one attack.
    if ((s.attackType == AttackType::Ranged && angle > static_cast<float>(s.rangedAttackAngle)) ||
        s.hitsFromOtherAttacker >= s.hitsBeforeTargetSwitch || s.skipNextAttack) {
        s.attackTimer = 0.f;
        s.skipNextAttack = false;
        return false;
    }
    // Rolls run from 1 to 100, because the upper bound of a whole-number range is left out. They
    // hold until the next attack: a blockChance of 30 lets BlockStep guard on rolls 1 to 30, and 0
    // on none.
    s.blockRoll = engine::Random::Range(1, 101);
    s.retreatRoll = engine::Random::Range(1, 101);
    if (animator) {
        animator->ResetTrigger(T::HitParam);
        animator->SetBool(T::BlockParam, false);
    }
    s.notBlocking = 1;

    // Reads attackAnimationNumber as it stands, so it must run after the pick. The Animator's
    // number is one higher than the stored one.
    const auto select = [&] {
        if (animator) {
            animator->SetInteger(T::AttackNumberParam, s.attackAnimationNumber + 1);
            animator->SetTrigger(T::AttackParam);
        }
        // While this is set, no further ability is chosen; a ranged attack then just restarts the
        // timer below.
        s.rangedAbilityPending = true;
    };
    if (s.attackType == AttackType::Ranged &&
        (s.switchAttackTypeByDistance == 0 || s.switchAttackTypeByDistance == 1) && !s.rangedAbilityPending) {
        const float healthPercent = static_cast<float>(s.health) / static_cast<float>(s.maxHealth) * 100.f;
        // The lists are tried in order: low health, summoning, regular. With 30 of 200 health the
        // percentage is 15, so a threshold of 20 picks from the first list, while a running
        // cooldown or an empty list passes on to the next.
        if (!s.lowHealthAbilities.empty() && !s.lowHealthCooldownActive &&
            static_cast<float>(s.lowHealthThreshold) > healthPercent) {
            CreatureVariantPicker::PickFromList4(s);
            select();
        } else if (s.summonedCount < s.maxSummoned && !s.summonAbilities.empty()) {
            CreatureVariantPicker::PickFromList5(s);
            select();
        } else if (!s.rangedAbilities.empty()) {
            // Since the timer stays full when the shot waits, the attempt repeats in the next
            // frame, with the two rolls drawn anew.
            const bool steadyLook =
                s.lookAtEnabled == 0 || (s.lookAtEnabled == 1 && !(s.detection && s.detection->lookBlending));
            // A shot waits while the head still swings to the target: nothing is reset.
            if (!steadyLook) return false;
            CreatureVariantPicker::PickFromList3(s);
            // Stores the target's place at the moment of choice, so the stored point does not
            // follow later movement.
            s.abilityAimPoint = s.currentTarget->position();
            select();
        }
    }
    if (s.attackType == AttackType::Melee) {
        CreatureVariantPicker::PickFromList1(s);
        if (animator) {
            animator->SetInteger(T::AttackNumberParam, s.attackAnimationNumber + 1);
            animator->SetTrigger(T::AttackParam);
        }
    }
    s.attackTimer = 0.f;
    // Whole seconds from min to max, plus a tenth from 0.1 to 0.5.
    const float fraction = engine::Mathf::Round(engine::Random::Range(0.1f, 0.5f) * 10.f) / 10.f;
    // With bounds 1 and 3, a raw 0.27 rounds to 0.3, and a drawn 2 makes the next delay 2.3 s. The
    // outer limits are 1.1 and 3.5 s.
    s.attackDelay = fraction + static_cast<float>(engine::Random::Range(s.attackDelayMin, s.attackDelayMax + 1));
    return true;
}

// Has its own clock, runAttackTimer, and leaves attackTimer alone, so moving attacks do not
// postpone regular ones. A useSecondaryAttacks value of 0 is what turns them on.
void CreatureBehaviour::AttackWhileMoving() {
    CreatureAiSystem& s = *system;
    if (s.useSecondaryAttacks != 0 || !s.currentTarget || !s.agent) return;
    const float d = engine::Vector3::Distance(s.currentTarget->position(), transform()->position());
    // With a stopping distance of 3 and a reach of 2, the target must be within 5, height
    // included. Out of reach or standing still, the clock pauses and keeps its time.
    if (d > s.agent->stoppingDistance() + s.runAttackReach || !s.isMoving) return;
    s.runAttackTimer += engine::Time::deltaTime();
    if (s.runAttackTimer < static_cast<float>(s.runAttackDelay)) return;
    s.notBlocking = 1;
    engine::Animator* animator = s.animator.get();
    if (animator) {
        animator->SetBool(T::BlockParam, false);
        animator->ResetTrigger(T::HitParam);
    }
    CreatureVariantPicker::PickFromList2(s);
    if (animator) {
        animator->SetInteger(T::SecondaryAttackNumberParam, s.secondaryAttackAnimationNumber + 1);
        animator->SetTrigger(T::SecondaryAttackParam);
    }
    s.runAttackDelay = engine::Random::Range(s.runAttackDelayMin, s.runAttackDelayMax);
    s.runAttackTimer = 0.f;
}

void CreatureBehaviour::BlockStep() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::Animator* animator = s.animator.get();
    engine::NavMeshAgent* agent = s.agent.get();
    // An unassigned combat idle clip never matches.
    const bool inCombatIdle = s.combatIdleClip && s.currentClip == s.combatIdleClip;
    // A guard starts only for a creature standing idle within its stopping distance, and not in
    // the last 0.25 s before an attack is due. blockRoll changes only in Attack, so one lucky roll
    // allows several guards in a row until then.
    if (!s.retreating && !s.isMoving && s.currentTarget && !s.returningToDefault && s.combatState == 1 &&
        !s.playingAttack && !s.playingHitReaction && s.agentEnabled && agent &&
        agent->remainingDistance() <= agent->stoppingDistance() && !agent->pathPending() && animator &&
        !animator->GetBool(T::AttackParam) && s.attackTimer < s.attackDelay - 0.25f && s.blockRoll <= s.blockChance &&
        inCombatIdle && s.notBlocking == 1) {
        animator->ResetTrigger(T::AttackParam);
        // 0 means guarding. AttackState starts no attack in this state but keeps its timer
        // running, so an attack may be due the moment the guard ends.
        s.notBlocking = 0;
        animator->SetBool(T::BlockParam, true);
    }
    // Attack, AttackWhileMoving and StartRetreat can end a guard early by setting notBlocking back
    // to 1. blockTimer is then not cleared: a guard broken off after 2 s leaves 1 s for the next.
    if (s.notBlocking != 0) return;
    blockTimer += engine::Time::deltaTime();
    if (blockTimer < 3.f) return;
    s.notBlocking = 1;
    if (animator) {
        animator->SetBool(T::BlockParam, false);
        animator->SetBool(T::BlockEndParam, true);
    }
    Invoke(EndBlockCall, 0.75f);
    blockTimer = 0.f;
}

void CreatureBehaviour::StartRetreat() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (!s.currentTarget || retreatCooldown) {
        if (s.detection) s.detection->SearchForTarget();
        return;
    }
    // Mode 1 retreats whenever the conditions below allow it. Mode 2 also needs a roll within
    // retreatChance and more than 0.5 s on the attack timer, so it does not back off right after
    // an attack.
    if (s.retreatMode == 2) {
        if (!(s.retreatChance >= s.retreatRoll && s.attackTimer > 0.5f)) return;
    } else if (s.retreatMode != 1) {
        return;
    }
    engine::NavMeshAgent* agent = s.agent.get();
    engine::Animator* animator = s.animator.get();
    const bool turning = animator && (animator->GetBool(T::TurnParamA) || animator->GetBool(T::TurnParamB));
    // The target must be close and within 60 degrees of the front, because the creature walks
    // backwards while facing it.
    if (!agent || s.distanceToTarget > s.retreatTriggerDistance || agent->pathPending() || s.playingAttack ||
        s.GetAngleToTarget() > 60.f || turning)
        return;

    engine::Transform* self = transform();
    engine::RaycastHit hit;
    float room = static_cast<float>(s.retreatDistance);
    if (RayBehind(s, *self, hit)) {
        // Three units or less behind is too tight to begin. A hit farther off shortens the retreat
        // to the free stretch.
        if (!hit.collider() || hit.distance <= 3.f) return;
        room = hit.distance;
    }

    if (s.movementMode == 1) agent->setSpeed(s.retreatSpeed);
    s.notBlocking = 1;
    if (animator) animator->SetBool(T::BlockParam, false);
    // Left on, the agent would turn the body towards its path and so away from the target.
    // RetreatStep does the turning instead, and both of its endings switch this back on.
    agent->updateRotation = false;
    const engine::Vector3 target = s.currentTarget->position();
    // Counted from the target, not from the creature: with the target 4 away and 10 of room, the
    // point lies 6 behind the creature.
    s.retreatPoint = target + (self->position() - target).normalized() * room;
    agent->SetDestination(s.retreatPoint);
    if (animator) {
        animator->ResetTrigger(T::HitParam);
        animator->ResetTrigger(T::AttackParam);
        animator->SetBool(T::TurnParamA, false);
        animator->SetBool(T::TurnParamB, false);
        animator->SetBool(T::RetreatParam, true);
    }
    // RetreatStep overwrites this only when its ray hits something, so a small value left from an
    // earlier retreat would end the new one at once.
    freeSpaceBehind = static_cast<float>(s.retreatDistance);
    s.retreating = true;
}

// Each frame it first moves, turns and measures the space behind. Then it either goes on, ends
// normally with a return to the target, or breaks off on the spot.
void CreatureBehaviour::RetreatStep() {
    if (!system || !system->agent) return;
    CreatureAiSystem& s = *system;
    engine::NavMeshAgent& agent = *s.agent;
    engine::Animator* animator = s.animator.get();
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();

    // Without a target there is nothing to back away from: the retreat ends standing still.
    if (s.currentTarget) {
        s.retreatTimer += dt;
        // Replaces attackDistance for the length of the retreat; both endings put it back.
        agent.setStoppingDistance(2.f);
        if (s.movementMode == 1) {
            // An attack clip still playing holds the creature in place and the timer at zero, so
            // the full retreat time starts after it.
            if (s.playingAttack) {
                s.retreatTimer = 0.f;
                agent.setSpeed(0.f);
            } else {
                agent.setSpeed(s.retreatSpeed);
            }
        }
        const engine::Vector3 target = s.currentTarget->position();
        const engine::Vector3 here = self->position();
        const engine::Vector3 away = (target - here).normalized();
        // The vector points at the target, so subtracting it leads backwards. The point is set
        // anew each frame and moves along with the creature, replacing the destination
        // StartRetreat gave.
        agent.SetDestination({here.x - away.x * 10.f, here.y, here.z - away.z * 10.f});

        // Height is dropped so that the body does not tip towards a target above or below.
        const engine::Vector3 facing{target.x - here.x, 0.f, target.z - here.z};
        const float angle = engine::Vector3::Angle(self->forward(), facing);
        // Degrees allowed this frame: a turnSpeed of 200 at 0.02 s gives 4.
        const float step = static_cast<float>(s.turnSpeed) * dt;
        if (s.surfaceAlignment == 1) {
            // On a slope the flat direction differs from the body's forward even when it faces the
            // target. With a tilt of 20 degrees the angle reads 20, and taking the tilt off leaves
            // 0.
            s.destinationAngle = std::fabs(angle) - std::fabs(Pitch(*self));
            const engine::Quaternion wanted =
                engine::Quaternion::FromToRotation(engine::Vector3::up(), s.surfaceNormal) *
                engine::Quaternion::LookRotation(facing, engine::Vector3::up());
            // The heading is applied first and the tilt onto the ground's normal after it;
            // swapping the two factors would give a different pose.
            self->setRotation(engine::Quaternion::RotateTowards(self->rotation(), wanted, step));
        } else if (s.surfaceAlignment == 0) {
            s.destinationAngle = std::fabs(angle);
            self->setRotation(engine::Quaternion::RotateTowards(
                self->rotation(), engine::Quaternion::LookRotation(facing, engine::Vector3::up()), step));
        }

        engine::RaycastHit hit;
        // The ray starts inside the creature, so hits on its own colliders are ignored. Without a
        // usable hit the last measurement stands.
        if (RayBehind(s, *self, hit) && hit.collider() && !hit.collider()->transform()->IsChildOf(self))
            freeSpaceBehind = hit.distance;
    }

    if (s.currentTarget && !s.returningToDefault && freeSpaceBehind > 1.f) {
        // First stage of the ending: the backward walk animation stops and the attack timer is
        // held at zero. The creature turns back only 0.5 s later, so a duration of 2 s ends the
        // retreat at 2.5 s. Arriving early does not shorten that.
        if (s.retreatTimer >= s.retreatDuration ||
            (agent.remainingDistance() <= agent.stoppingDistance() && !agent.pathPending())) {
            if (animator) {
                animator->ResetTrigger(T::HitParam);
                animator->SetBool(T::RetreatParam, false);
            }
            s.attackTimer = 0.f;
        }
        if (s.retreatTimer < s.retreatDuration + 0.5f) return;

        const engine::Vector3 target = s.currentTarget->position();
        const float e = engine::Vector3::Distance(target, self->position());
        // Only a melee creature between 3 and 8 from its target gets the follow-up. At 5 it
        // strikes on the way back; at 9 it simply walks up.
        if (e <= 3.f || e >= 8.f || s.attackType != AttackType::Melee) {
            agent.SetDestination(target);
        } else {
            s.attackTimer = 0.f;
            s.notBlocking = 1;
            if (animator) {
                animator->SetBool(T::BlockParam, false);
                animator->SetBool(T::RetreatParam, false);
                animator->ResetTrigger(T::HitParam);
            }
            if (s.useSecondaryAttacks == 0) {
                // The follow-up replaces the next regular attack.
                agent.SetDestination(target);
                CreatureVariantPicker::PickFromList2(s);
                if (animator) {
                    animator->SetInteger(T::SecondaryAttackNumberParam, s.secondaryAttackAnimationNumber + 1);
                    animator->SetTrigger(T::SecondaryAttackParam);
                }
                // Makes the next call of Attack refuse once and restart the timer, so that two
                // attacks do not run together.
                s.skipNextAttack = true;
            }
        }
        // Comes after the zeroing above, so a ranged creature can shoot as soon as it is in
        // position.
        if (s.attackType == AttackType::Ranged) s.attackTimer = s.attackDelay;
        agent.setStoppingDistance(s.attackDistance);
        agent.updateRotation = true;
        s.retreating = false;
        s.retreatTimer = 0.f;
        s.retreatDuration = static_cast<float>(engine::Random::Range(s.retreatDurationMin, s.retreatDurationMax + 1));
        // Without a new roll, the one that allowed this retreat would allow the next as well.
        s.retreatRoll = engine::Random::Range(1, 101);
        retreatCooldown = true;
        // For one second the fighting routines start no new retreat, which leaves time to close in
        // again.
        Invoke(EndRetreatCooldownCall, 1.f);
        return;
    }

    // Reached with no target, on the way out of combat, or with 1 or less of free space behind. No
    // cooldown is set, but StartRetreat asks for more than 3 of room before it begins again.
    if (animator) animator->SetBool(T::RetreatParam, false);
    agent.setStoppingDistance(s.attackDistance);
    agent.updateRotation = true;
    // Its own position as destination stops the agent, which would otherwise go on to the last
    // point behind it.
    agent.SetDestination(self->position());
    s.retreating = false;
    s.retreatTimer = 0.f;
    s.attackTimer = 0.f;
}

} // namespace lh::creatures
