// How a creature's body follows its agent: the movement animations, ground alignment, turning
// toward the destination or target, the angle measures and the switch between melee and ranged.
#include <algorithm>
#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// Drops the height so directions are measured in the ground plane. A point straight above or below
// gives the zero vector, which has no heading, so callers compare with zero before they build a
// rotation from it.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.f;
    return v;
}

bool FollowsLeader(BehaviourKind kind) { return kind == BehaviourKind::Companion || kind == BehaviourKind::Follower; }

// Compared by identity; an empty slot never matches.
bool Is(const ClipSlot& clip, const ClipSlot& slot) { return slot && clip == slot; }

} // namespace

// Maps Euler x from 0 to 360 onto -180 to 180, so a tilt of 350 reads as -10. Without this the
// absolute value taken by the angle measures would be 350 instead of 10.
float CreatureAiSystem::Pitch() const {
    float pitch = transform()->rotation().eulerAngles().x;
    if (pitch > 180.f) pitch -= 360.f;
    return pitch;
}

// The direction is flattened but forward is not, so on a slope the body's own tilt shows up in the
// angle. Subtracting the pitch removes it: with the nose 20 degrees down and the point straight
// ahead, the angle is 20 and the result 0. The result carries no side, left or right.
float CreatureAiSystem::AngleToPoint(const engine::Vector3& point) const {
    const engine::Vector3 d = Flat(point - transform()->position());
    const float a = engine::Vector3::Angle(d, transform()->forward());
    return std::fabs(a) - std::fabs(Pitch());
}

// Besides returning the angle, this refreshes targetInRangedAngle, so a ranged creature depends on
// it being called. Without a target it returns 0, which reads as facing the target, and leaves the
// flag as it was.
float CreatureAiSystem::GetAngleToTarget() {
    if (!currentTarget) return 0.f;
    const float angle = AngleToPoint(currentTarget->position());
    if (attackType == AttackType::Ranged) targetInRangedAngle = static_cast<float>(rangedAttackAngle) >= angle;
    return angle;
}

float CreatureAiSystem::GetLookAtAngle() { return lookAtTarget ? AngleToPoint(lookAtTarget->position()) : 0.f; }

// Measures to the agent's steering target, not its destination; both move methods compare the
// result with turnInPlaceAngle. Without an agent it is 0, so no turn in place starts.
float CreatureAiSystem::GetSteeringAngle() { return agent ? AngleToPoint(agent->steeringTarget()) : 0.f; }

void CreatureAiSystem::SampleGround() {
    engine::Transform* self = transform();
    engine::RaycastHit hit;
    // The ray starts 0.25 above the pivot along the body's own up axis, so it does not begin
    // inside the ground, and reaches 1.75 below it. On a miss or a hit on the creature itself the
    // old normal stays and alignTimer is not cleared, so the next due check samples again at once.
    if (!engine::Physics::Raycast(self->position() + self->up() * 0.25f, -self->up(), hit, 2.f, groundLayers.value) ||
        hit.transform() == self)
        return;
    surfaceNormal = hit.normal;
    // Limits the tilt by capping the sideways parts while y stays. With a limit of 0.3 a normal of
    // (0.6, 0.8, 0) becomes (0.3, 0.8, 0), which lowers the slope from about 37 to about 21
    // degrees. The result is no longer of unit length.
    surfaceNormal.x = engine::Mathf::Clamp(surfaceNormal.x, -maxTiltComponent, maxTiltComponent);
    surfaceNormal.z = engine::Mathf::Clamp(surfaceNormal.z, -maxTiltComponent, maxTiltComponent);
    alignTimer = 0.f;
}

// Picks what the creature turns toward. In combat a creature that is not timid faces its target;
// out of combat, or when timid, it works from the agent's destination. RotateTowardsTarget does
// the turning in both cases and shares destinationDirection and destinationAngle with this method.
void CreatureAiSystem::UpdateAlignment() {
    const float dt = engine::Time::deltaTime();
    // AlignToSurface advances this same timer and SampleGround clears it, so the two paths share
    // one sampling interval.
    alignTimer += dt;
    const bool inCombat = combatState == 1;
    if (inCombat && currentTarget && confidence != Confidence::Timid) {
        if (alignTimer >= alignInterval && surfaceAlignment == 1) SampleGround();
        RotateTowardsTarget();
        return;
    }
    // A timid creature in combat carries on below, because it is steered by its destination and
    // not by its target.
    if (inCombat && confidence != Confidence::Timid) return;
    destinationAngleTimer += dt;
    if (turningToDestination && agentEnabled && agent && agent->remainingDistance() <= waypointReachDistance)
        turningToDestination = false;
    // The direction and angle are measured again only after more than 0.1 seconds; in the frames
    // between, the test below works with the stored values.
    if (destinationAngleTimer > 0.1f && agent) {
        destinationDirection = Flat(agent->destination() - transform()->position());
        destinationAngle = std::fabs(engine::Vector3::Angle(destinationDirection, transform()->forward()));
        if (surfaceAlignment == 1) destinationAngle -= std::fabs(Pitch());
        destinationAngleTimer = 0.f;
    }
    if (destinationAngle >= static_cast<float>(turnAngleThreshold) &&
        !(destinationDirection == engine::Vector3::zero()) && !stopped)
        RotateTowardsTarget();
}

// Works in two steps: in combat it rotates the body toward the target, then it chooses the turn
// animation. Out of combat it leaves the rotation alone and relies on the direction and angle
// UpdateAlignment has stored.
void CreatureAiSystem::RotateTowardsTarget() {
    const bool inCombat = combatState == 1;
    const float threshold = static_cast<float>(turnAngleThreshold);
    if (inCombat && currentTarget && confidence != Confidence::Timid && !playingHitReaction) {
        // Overwrites the stored destination direction with the one to the target, since
        // PlayTurnAnimation reads its side from this field.
        destinationDirection = Flat(currentTarget->position() - transform()->position());
        destinationAngle = std::fabs(engine::Vector3::Angle(destinationDirection, transform()->forward()));
        if (surfaceAlignment == 1) destinationAngle -= std::fabs(Pitch());
        // Angles below the threshold are left alone, so the body stops turning once it is within
        // that many degrees. During an attack the heading is held, though direction and angle are
        // still refreshed.
        if (destinationAngle >= threshold && !(destinationDirection == engine::Vector3::zero()) && !playingAttack) {
            engine::Quaternion wanted = engine::Quaternion::LookRotation(destinationDirection);
            // LookRotation gives an upright pose. The tilt from world up to the ground normal must
            // be multiplied on the left so that it acts in world space, after the heading.
            if (surfaceAlignment == 1)
                wanted = engine::Quaternion::FromToRotation(engine::Vector3::up(), surfaceNormal) * wanted;
            // combatTurnSpeed is in degrees per second: 200 at a frame time of 0.02 turns at most
            // 4 degrees, and RotateTowards does not overshoot.
            transform()->setRotation(engine::Quaternion::RotateTowards(
                transform()->rotation(), wanted, engine::Time::deltaTime() * static_cast<float>(combatTurnSpeed)));
        }
    }
    // agentEnabled and agent are part of this test because the branch out of combat goes on to
    // query the agent.
    const bool turnWanted =
        destinationAngle >= threshold && !(destinationDirection == engine::Vector3::zero()) && agentEnabled && agent;
    // Out of combat the turn flags are not cleared here; AlignToSurface does that on the first
    // moving frame. In combat the last branch clears them.
    if (!inCombat) {
        if (turnWanted && agent->remainingDistance() > agent->stoppingDistance()) PlayTurnAnimation();
    } else if (turnWanted && !playingAttack && !playingHitReaction) {
        PlayTurnAnimation();
    } else if (animator) {
        animator->SetBool(CreatureTexts::TurnParamA, false);
        animator->SetBool(CreatureTexts::TurnParamB, false);
    }
}

// Needs a destinationDirection other than zero, which both ways into this method have checked.
void CreatureAiSystem::PlayTurnAnimation() {
    if (!animator) return;
    const engine::Vector3 f = transform()->forward();
    const engine::Vector3 w = engine::Quaternion::LookRotation(destinationDirection) * engine::Vector3::forward();
    // This is the vertical part of the cross product of forward and the wanted heading, positive
    // when the heading lies to the right. Facing (0, 0, 1) and wanting (1, 0, 0) gives 1.
    const float c = f.z * w.x - f.x * w.z;
    // For level vectors c is the sine of the turn, so a threshold of 20 asks for more than 0.2,
    // about 12 degrees. Anything not clearly to the right turns left, including a heading almost
    // straight behind on the right, where the sine is small again.
    const bool right = c > static_cast<float>(turnAngleThreshold) * 0.01f;
    animator->SetBool(CreatureTexts::WanderParam, false);
    animator->SetBool(CreatureTexts::TurnParamB, right);
    animator->SetBool(CreatureTexts::TurnParamA, !right);
}

void CreatureAiSystem::AlignToSurface() {
    if (!agent || agent->velocity().magnitude() <= 0.05f) {
        isMoving = false;
        return;
    }
    // Runs only on the first moving frame after standing, so turn flags or a hit trigger left from
    // standing do not carry over into the walk.
    if (!isMoving && animator) {
        animator->SetBool(CreatureTexts::TurnParamB, false);
        animator->SetBool(CreatureTexts::TurnParamA, false);
        animator->ResetTrigger(CreatureTexts::HitParam);
        animator->SetBool(CreatureTexts::WanderParam, false);
    }
    isMoving = true;
    if (surfaceAlignment != 1) return;
    const float dt = engine::Time::deltaTime();
    alignTimer += dt;
    if (alignTimer >= alignInterval) SampleGround();
    engine::Transform* self = transform();
    // Starts from the current rotation and its own up axis, so the tilt is corrected while the
    // heading is largely kept. Differences of up to 1 degree are left as they are.
    alignedRotation = engine::Quaternion::FromToRotation(self->up(), surfaceNormal) * self->rotation();
    if (engine::Quaternion::Angle(self->rotation(), alignedRotation) > 1.f)
        self->setRotation(
            engine::Quaternion::RotateTowards(self->rotation(), alignedRotation, dt * static_cast<float>(alignSpeed)));
}

// Changes the agent's speed step by step toward the run or walk limits and feeds the desired
// velocity to the animator. The velocity is read before the speed changes, so the animator gets
// the value from before this frame's step.
void CreatureAiSystem::MoveWithRootMotion() {
    if (!agent) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 desired = agent->desiredVelocity();
    const float s = desired.magnitude();
    const engine::Vector3 v = transform()->InverseTransformDirection(desired);
    // Signed degrees in the creature's own space: 0 is ahead, 90 right, -90 left. A zero velocity
    // gives 0.
    const float dir = std::atan2(v.x, v.z) * 180.f / 3.14159f;
    if (agentEnabled) {
        const bool movementClip = Is(currentClip, movementClipA) || Is(currentClip, movementClipC) ||
                                  Is(currentClip, movementClipB) || Is(currentClip, idleActionClips[0]) ||
                                  Is(currentClip, movementClipD) || Is(currentClip, movementClipE);
        const bool movingOn = agent->remainingDistance() >= agent->stoppingDistance() && !agent->pathPending() &&
                              !playingHitReaction && !playingAttack && !switchingAttackType && !retreating &&
                              !movementClip && !playingIdleAction;
        if (movingOn) {
            if (animator) animator->SetBool(CreatureTexts::WanderParam, false);
            if (moveRun == 1) {
                agent->setSpeed(std::min(agent->speed() + dt * speedIncreaseRate, rootMotionRunSpeed));
            } else if (moveRun == 0) {
                // Walking sheds speed by 1 per second down to a small floor, never to a halt: a
                // walk speed of 0.8 gives a floor of 0.08, and any above 1 gives 0.1.
                const float floor = rootMotionWalkSpeed <= 1.f ? rootMotionWalkSpeed * 0.1f : 0.1f;
                agent->setSpeed(std::max(agent->speed() - dt, floor));
            }
        } else if (playingAttack) {
            agent->setSpeed(std::max(agent->speed() - dt * 5.f, 0.f));
        } else {
            agent->setSpeed(std::max(agent->speed() - dt * speedDecreaseRate, 0.f));
        }
    }
    if (!animator) return;
    if (movementAnimationStyle == 1 || (movementAnimationStyle == 0 && moveRun != 0)) {
        AlignToSurface();
        animator->SetFloat(CreatureTexts::SpeedParam, s, 0.3f, dt);
        animator->SetFloat(CreatureTexts::DirectionParam, dir, directionDampTime, dt);
    } else if (movementAnimationStyle == 0) {
        const bool outOfCombat = combatState == 0;
        if (outOfCombat && !FollowsLeader(behaviourKind)) {
            turningInPlace = GetSteeringAngle() >= turnInPlaceAngle;
            if (turningInPlace &&
                (animator->GetBool(CreatureTexts::TurnParamA) || animator->GetBool(CreatureTexts::TurnParamB)))
                agent->setSpeed(0.05f);
        }
        // turningInPlace is refreshed only out of combat, so a value left from before must not
        // hold back the animator in combat.
        if (turningInPlace && outOfCombat) return;
        AlignToSurface();
        animator->SetFloat(CreatureTexts::SpeedParam, s, 0.35f, dt);
        animator->SetFloat(CreatureTexts::DirectionParam, dir, directionDampTime, dt);
    }
}

// Counterpart of MoveWithRootMotion that assigns the run or walk speed outright instead of ramping
// to it.
void CreatureAiSystem::MoveWithAgentSpeed() {
    if (!agentEnabled || !agent) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 desired = agent->desiredVelocity();
    const float s = desired.magnitude();
    const engine::Vector3 v = transform()->InverseTransformDirection(desired);
    const float dir = std::atan2(v.x, v.z) * 180.f / 3.14159f;
    const bool movementClip = Is(currentClip, movementClipA) || Is(currentClip, movementClipC) ||
                              Is(currentClip, movementClipB) || Is(currentClip, movementClipD) ||
                              Is(currentClip, movementClipE);
    if (agent->remainingDistance() > agent->stoppingDistance() && !agent->pathPending() && !playingHitReaction &&
        !playingAttack && !movementClip && !playingIdleAction && !switchingAttackType && !retreating) {
        if (moveRun == 1) agent->setSpeed(runSpeed);
        else if (moveRun == 0) agent->setSpeed(walkSpeed);
    } else if (playingAttack && attackTimer >= attackDelay && !retreating) {
        agent->setSpeed(0.f);
    }
    const bool turnsWhileWalking =
        moveRun == 0 && (wanderType == WanderType::Dynamic ||
                         (wanderType == WanderType::Waypoints && waypointMode == WaypointMode::Random));
    if (turnsWhileWalking) {
        if (combatState == 0 && !FollowsLeader(behaviourKind)) {
            turningInPlace = GetSteeringAngle() >= turnInPlaceAngle;
            if (turningInPlace && animator &&
                (animator->GetBool(CreatureTexts::TurnParamA) || animator->GetBool(CreatureTexts::TurnParamB)))
                agent->setSpeed(0.05f);
        }
        if (turningInPlace) return;
    } else {
        // The steering angle is not measured on this branch, so a flag left from an earlier walk
        // is dropped once combat begins.
        if (combatState == 1) turningInPlace = false;
        if (playingAttack) {
            agent->setSpeed(0.f);
            return;
        }
    }
    if (animator) {
        animator->SetFloat(CreatureTexts::SpeedParam, s, directionDampTime, dt);
        animator->SetFloat(CreatureTexts::DirectionParam, dir, directionDampTime, dt);
    }
    AlignToSurface();
}

// A switch takes two calls. The lower part picks the new type and raises switchingAttackType; the
// next call enters the upper part, applies the matching distances and starts the cooldown. Until
// then the old distances hold.
void CreatureAiSystem::UpdateAttackTypeSwitch() {
    if (switchingAttackType && !attackTypeSwitchCooling) {
        if (animator) animator->ResetTrigger(CreatureTexts::AttackParam);
        if (attackType == AttackType::Melee) {
            attackDistance = meleeAttackDistance;
            retreatTriggerDistance = meleeRetreatTriggerDistance;
        } else if (attackType == AttackType::Ranged) {
            attackDistance = rangedAttackDistance;
            retreatTriggerDistance = rangedRetreatTriggerDistance;
        }
        // The agent must stop at the new attack distance, or it would halt at the range of the
        // former attack type.
        if (agent) agent->setStoppingDistance(attackDistance);
        switchingAttackType = false;
        attackTypeSwitchCooling = true;
        Invoke(ResetAttackTypeSwitchCooldownCall, static_cast<float>(attackTypeSwitchCooldown));
    }
    if (switchAttackTypeByDistance != 1 || attackTypeSwitchCooling || !currentTarget || switchingAttackType) return;
    const float d = engine::Vector3::Distance(currentTarget->position(), transform()->position());
    const float limit = static_cast<float>(attackTypeSwitchDistance);
    AttackType next;
    // The limit itself counts as melee: with 7, a melee creature switches to ranged at 7.1 and a
    // ranged one switches back at 7. No gap separates the two, so the cooldown is what keeps it
    // from flipping to and fro.
    if (d > limit && attackType == AttackType::Melee) next = AttackType::Ranged;
    else if (d <= limit && attackType == AttackType::Ranged) next = AttackType::Melee;
    else return;
    const bool reverse = next == AttackType::Ranged ? reverseSwitchToRanged : reverseSwitchToMelee;
    if (animator) {
        animator->SetFloat(CreatureTexts::SwitchSpeedParam, reverse ? -1.f : 1.f);
        animator->SetInteger(CreatureTexts::AttackTypeParam, next == AttackType::Ranged ? 1 : 0);
        animator->ResetTrigger(CreatureTexts::AttackParam);
        animator->SetBool(CreatureTexts::BlockParam, false);
    }
    attackType = next;
    attackTimer = 0.f;
    switchingAttackType = true;
}

void CreatureAiSystem::ResetAttackTypeSwitchCooldown() { attackTypeSwitchCooling = false; }

} // namespace lh::creatures
