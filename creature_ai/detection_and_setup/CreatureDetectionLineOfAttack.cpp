// The line-of-attack test (whether the creature can hit its target from its eyes, and how close a
// ranged one must come) and the obstacle probe of a wandering creature.
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/DebugDraw.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// These go into lineOfAttackColor, which UpdateLineOfAttack draws before it casts, so the debug
// line shows the result of the previous check.
const engine::Color Blocked{1.f, 0.f, 0.f, 1.f};
const engine::Color Clear{0.f, 1.f, 0.f, 1.f};

// How far an obstructed ranged creature closes in per check, and the nearest it closes in to.
constexpr float CloseInStep = 5.f;

} // namespace

// Returns at once for an unchanged obstruction, so one that stays in the way is logged once and
// not at every check. The argument must not be null, since its name is read for the log.
void CreatureDetection::RecordObstruction(engine::GameObject* obstruction) {
    if (obstruction == lastObstruction.get()) return;
    lastObstruction = obstruction;
    const CreatureAiSystem& s = *system;
    if (s.debugLogEnabled == 1 && s.debugLogObstructions == 1 && !s.returningToDefault)
        engine::Debug::Log(std::string(CreatureTexts::ObstructionLogPrefix) + gameObject()->name() +
                           std::string(CreatureTexts::ObstructionLogSeparator) + obstruction->name() +
                           std::string(CreatureTexts::ObstructionLogSuffix));
}

void CreatureDetection::UpdateLineOfAttack() {
    if (!system || !system->currentTarget || !system->headTransform) return;
    CreatureAiSystem& s = *system;
    engine::Transform* target = s.currentTarget.get();
    const engine::Vector3 head = s.headTransform->position();
    // A creature's own aim point is preferred. Otherwise the aim is half the target's height plus
    // the offset: position 0, scale 2 and offset 0.5 give 1.5.
    if (s.targetType == TargetType::Creature && s.targetSystem && s.targetSystem->aimPoint)
        toTarget = s.targetSystem->aimPoint->position() - head;
    else
        toTarget =
            target->position() + engine::Vector3(0.f, target->localScale().y * 0.5f + s.aimHeightOffset, 0.f) - head;
    if (s.debugLogEnabled == 1 && s.debugDrawLines == 1)
        engine::DebugDraw::DrawLine(head, head + toTarget, lineOfAttackColor);

    engine::RaycastHit hit;
    // The mask is inverted, so obstructionLayers names the layers the ray passes through. The 2
    // extra units carry it beyond the target: at distance 10 it reaches 12.
    const bool hitSomething =
        engine::Physics::Raycast(head, toTarget, hit, s.distanceToTarget + 2.f, ~s.obstructionLayers.value);
    engine::GameObject* hitObject = hitSomething && hit.collider() ? hit.collider()->gameObject() : nullptr;
    engine::GameObject* self = gameObject();
    engine::GameObject* targetObject = target->gameObject();

    if (s.attackType == AttackType::Ranged) {
        if (!hitObject) {
            // The ray outreaches the target, so missing everything means it missed the target.
            lineOfAttackColor = Blocked;
            s.lineOfAttackBlocked = true;
            return;
        }
        engine::NavMeshAgent* agent = s.agent.get();
        const float stopping = agent ? agent->stoppingDistance() : 0.f;
        // Without an agent stopping is 0, so the agent is never null inside this branch. At a
        // stopping distance of 5 or less an obstruction changes nothing, and the last blocked
        // state stays.
        if (hitObject != targetObject && hitObject != self && stopping > CloseInStep) {
            lineOfAttackColor = Blocked;
            s.lineOfAttackBlocked = true;
            RecordObstruction(hitObject);
            // A creature or player in the way doesn't make this one come closer, as the stopping
            // distance is left alone for both.
            if (stopping > s.waypointReachDistance && !s.retreating && !s.turningInPlace && !s.playingAttack &&
                !hitObject->CompareTag(s.creatureTag) && !hitObject->CompareTag(s.playerTag) &&
                s.obstructedShotResponse == 1) {
                engine::NavMeshPath path;
                agent->CalculatePath(target->position(), path);
                // Repeated checks close in step by step: 20, 15, 10, 5, and then the outer
                // condition fails. The result stays above 0, since stopping exceeds the step here.
                // A partial path goes straight to the waypoint distance.
                if (path.status() == engine::NavMeshPathStatus::PathComplete)
                    agent->setStoppingDistance(stopping - CloseInStep);
                else if (path.status() == engine::NavMeshPathStatus::PathPartial)
                    agent->setStoppingDistance(s.waypointReachDistance);
            }
        } else if (hitObject == targetObject && !s.turningInPlace) {
            engine::NavMeshPath path;
            if (agent) agent->CalculatePath(target->position(), path);
            lineOfAttackColor = Clear;
            s.lineOfAttackBlocked = false;
            s.moveRun = 1;
            // A clear shot restores the full attack distance and so undoes the steps taken while
            // obstructed, except during a retreat.
            if (!s.retreating && agent && path.status() == engine::NavMeshPathStatus::PathComplete)
                agent->setStoppingDistance(s.attackDistance);
            s.closeInTimer = 0.f;
        }
        return;
    }
    if (s.attackType != AttackType::Melee) return;
    // Unlike the ranged case, a ray that meets nothing counts as clear for melee.
    if (hitObject && hitObject != self && hitObject != targetObject) {
        lineOfAttackColor = Blocked;
        s.lineOfAttackBlocked = true;
        RecordObstruction(hitObject);
    } else {
        lineOfAttackColor = Clear;
        s.lineOfAttackBlocked = false;
    }
}

// Works over several calls: an obstacle ahead starts a detour, a timer lets it run, and then the
// destination of the wander type is restored.
void CreatureDetection::AvoidObstacleAhead() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::Transform* self = transform();
    // A waypoint distance of 2 looks 2 * 2 + 1 = 5 units ahead.
    const float reach = 2.f * s.waypointReachDistance + 1.f;
    if (s.isMoving && s.headTransform) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(s.headTransform->position(), self->forward(), hit, reach,
                                     s.obstacleLayers.value) &&
            !avoidingObstacle) {
            if (hit.transform() == self) return;
            // A zero divisor would put the detour point at infinity: drawn again.
            int32_t r = 0;
            while (r == 0) r = engine::Random::Range(-5, 6);
            // The sign of r picks the side and its size shortens the step: with reach 5, r = 2
            // goes 2.5 units along the obstacle's right axis and r = -5 goes 1 unit the other way.
            s.detourPoint = self->position() + (hit.transform()->right() / static_cast<float>(r)) * reach;
            if (s.agent) s.agent->SetDestination(s.detourPoint);
            avoidingObstacle = true;
            avoidanceTimer = 0.f;
            return;
        }
    }
    if (!avoidingObstacle) return;
    avoidanceDuration = s.moveRun != 0 ? 0.75f : 1.f;
    avoidanceTimer += engine::Time::deltaTime();
    // While a target is held the detour stays marked as running, so the wander destination can't
    // replace the chase and no new detour starts.
    if (avoidanceTimer <= avoidanceDuration || s.currentTarget) return;
    if (s.agent) {
        switch (s.wanderType) {
        case WanderType::Dynamic: s.agent->SetDestination(s.wanderPoint); break;
        case WanderType::Destination: s.agent->SetDestination(s.fixedDestination); break;
        case WanderType::Stationary: s.agent->SetDestination(s.startPosition); break;
        case WanderType::Waypoints:
            // An index outside the list leaves the detour point as the destination, while the
            // detour still ends below.
            if (s.waypointIndex >= 0 && s.waypointIndex < static_cast<int32_t>(s.waypoints.size()))
                s.agent->SetDestination(s.waypoints[static_cast<size_t>(s.waypointIndex)]);
            break;
        }
    }
    avoidanceTimer = 0.f;
    avoidingObstacle = false;
}

} // namespace lh::creatures
