// The creature's frame driver: culling, clip bookkeeping, wandering, waypoints, following, the path
// check and the health bar's visibility.
#include <algorithm>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

namespace {

// Update uses this to choose following over wandering, and DisableComponents uses it to keep such
// creatures from being culled.
bool FollowsLeader(BehaviourKind kind) { return kind == BehaviourKind::Companion || kind == BehaviourKind::Follower; }

} // namespace

// Binds names to the methods that the delayed Invoke calls in this file and the animation clips
// reach by name. A name used with Invoke needs its entry here. Set-up runs last, with the
// callbacks already registered.
void CreatureAiSystem::Awake() {
    RegisterMessage(std::string(ClearWaypointWaitCall), [this] { ClearWaypointWait(); });
    RegisterMessage(std::string(EndWaypointReversePauseCall), [this] { EndWaypointReversePause(); });
    RegisterMessage(std::string(ResetAttackTypeSwitchCooldownCall), [this] { ResetAttackTypeSwitchCooldown(); });
    // The attack clips call the hit by any of the names the set-up checks accept.
    for (auto name : {CreatureTexts::MeleeHitEvent, CreatureTexts::RangedHitEvent, CreatureTexts::GenericHitEvent})
        RegisterMessage(std::string(name), [this] { AttackAnimationEvent(); });
    setup = GetComponent<CreatureAiSetup>();
    if (setup) setup->Initialize();
}

// Runs the frame in order: culling, the timers, the current clip, movement without combat, the
// values for the current state, the behaviour's own update and finally the movement itself. Later
// steps read what earlier ones set, such as agentEnabled and currentClip.
void CreatureAiSystem::Update() {
    const float dt = engine::Time::deltaTime();
    // Has to stay ahead of the early return below: a culled creature runs nothing else, and this
    // check is what wakes it when it is seen again.
    if (visibilityCulling == 1 && cullingActive == 1) UpdateVisibilityCulling();
    if (aiEnabledState != 1 && visibilityCulling != 0) return;
    if (combatState == 1) UpdateAttackTypeSwitch();
    // A target lost for longer than returnToDefaultSeconds ends combat.
    if (returningToDefault) {
        returnToDefaultTimer += dt;
        if (returnToDefaultTimer > static_cast<float>(returnToDefaultSeconds) && behaviour) behaviour->DefaultState();
    }

    // Read once per frame and used by the steps below as well as by GenerateWanderPosition.
    agentEnabled = agent && agent->enabled();
    // This is the half-second clock that Damage uses to limit how often hits from another attacker
    // count.
    frameTime += dt;

    if (animator) {
        // Without a clip on the base layer the last one stands: every reader expects one.
        const auto& clip = animator->FirstCurrentClip(0);
        if (clip && clip != currentClip) currentClip = clip;
    }
    if (behaviour) behaviour->CheckAnimationState();

    // A Companion or Follower without a followTarget wanders like any other creature.
    if (agentEnabled && combatState == 0 && !returningToDefault) {
        if (FollowsLeader(behaviourKind) && followTarget) FollowCompanionTarget();
        else WanderUpdate();
    } else if (agent && agent->hasPath() && behaviourKind == BehaviourKind::Cautious &&
               (confidence == Confidence::Steady || confidence == Confidence::Fearless)) {
        // A watching cautious creature stands still.
        agent->ResetPath();
    }

    if (!isMoving && !dead && !stopped) UpdateAlignment();

    if (lowHealthCooldownActive) {
        lowHealthCooldownTimer += dt;
        // The cooldown ends when its time is up and attackTimer is below attackDelay. If the time
        // runs out while the second test fails, the ability stays locked until a later frame
        // passes both.
        if (lowHealthCooldownTimer >= static_cast<float>(lowHealthCooldownSeconds) && attackDelay > attackTimer) {
            lowHealthCooldownTimer = 0.f;
            lowHealthCooldownActive = false;
        }
    }

    if (agentEnabled) {
        const bool inCombat = combatState == 1;
        // These working values are overwritten each frame while the agent is enabled. To change
        // one for good, change its Combat or Idle source, since a value written straight to the
        // working field lasts until the next pass.
        turnAngleThreshold = inCombat ? turnAngleThresholdCombat : turnAngleThresholdIdle;
        lookAtAngleLimit = inCombat ? lookAtAngleLimitCombat : lookAtAngleLimitIdle;
        alignSpeed = inCombat ? alignSpeedCombat : alignSpeedIdle;
        rootMotionWalkSpeed = inCombat ? rootMotionWalkSpeedCombat : rootMotionWalkSpeedIdle;
        rootMotionRunSpeed = inCombat ? rootMotionRunSpeedCombat : rootMotionRunSpeedIdle;
    }

    if (agentEnabled && behaviour) {
        const bool inCombat = combatState == 1;
        const bool timid = confidence == Confidence::Timid;
        // Aggressive and Cautious updates need combat, while a Companion is updated in either
        // state. Passive and Follower creatures have no step here.
        switch (behaviourKind) {
        case BehaviourKind::Aggressive:
            if (inCombat) behaviour->AggressiveUpdate();
            break;
        case BehaviourKind::Cautious:
            if (inCombat && timid) behaviour->FleeUpdate();
            else if (inCombat && (confidence == Confidence::Steady || confidence == Confidence::Fearless))
                behaviour->CautiousUpdate();
            break;
        case BehaviourKind::Companion: behaviour->CompanionUpdate(); break;
        case BehaviourKind::Passive:
        case BehaviourKind::Follower: break;
        }
    }

    if (!dead) {
        if (movementMode == 0) MoveWithRootMotion();
        else if (movementMode == 1) MoveWithAgentSpeed();
    }

    // A ranged creature blocked by another creature checks every 2.5 s whether that one is an enemy;
    // if not, it takes a random target instead.
    if (lineOfAttackBlocked && attackType == AttackType::Ranged && combatState == 1) {
        engine::GameObject* obstruction = detection ? detection->lastObstruction.get() : nullptr;
        if (obstruction && obstruction->CompareTag(creatureTag)) {
            factionRecheckTimer += dt;
            if (factionRecheckTimer >= 2.5f) {
                const auto* other = obstruction->GetComponent<CreatureAiSystem>();
                // The two faction lists are read in parallel: the position of the other creature's
                // faction in the ids gives the position of its relation. An unknown faction, or an
                // id without a matching value, is treated as no enemy.
                const auto at = other ? std::find(factionRelationIds.begin(), factionRelationIds.end(), other->faction)
                                      : factionRelationIds.end();
                const auto index = static_cast<size_t>(at - factionRelationIds.begin());
                if (at == factionRelationIds.end() || index >= factionRelationValues.size() ||
                    factionRelationValues[index] != static_cast<int32_t>(Relation::Enemy))
                    detection->randomTargetPending = true;
                detection->SearchForTarget();
                factionRecheckTimer = 0.f;
            }
        }
    } else {
        // Restarts the wait as soon as the line is clear, so time from an earlier blockage is not
        // carried over to the next.
        factionRecheckTimer = 0.f;
    }
}

// With a followDistance of 5, a leader 6 units away is followed at a walk and one 8 units away at
// a run. Inside followDistance no new destination is set, and during an idle action the creature
// does not set off either.
void CreatureAiSystem::FollowCompanionTarget() {
    if (!followTarget) return;
    const float distance = engine::Vector3::Distance(followTarget->position(), transform()->position());
    if (distance > followDistance && !playingIdleAction && agent) agent->SetDestination(followTarget->position());
    moveRun = distance >= 7.f ? 1 : 0;
}

// Idle clips are numbered from 1, so a count of 3 gives 1 to 3. A creature with a fixed idle
// animation keeps its index.
void CreatureAiSystem::WriteIdleIndex() {
    if (fixedIdleAnimation || !animator) return;
    animator->SetInteger(CreatureTexts::IdleIndexParam, engine::Random::Range(1, idleAnimationCount + 1));
}

// Called by Update out of combat while the agent is enabled. Each wander type has its own test for
// arrival and its own wait, and the idle sound below the switch is shared by them all.
void CreatureAiSystem::WanderUpdate() {
    const float dt = engine::Time::deltaTime();
    // The pending test matters because the remaining distance says nothing about a new destination
    // until its path has been computed.
    const bool arrived = agent && agent->remainingDistance() <= agent->stoppingDistance() && !agent->pathPending();
    switch (wanderType) {
    case WanderType::Dynamic:
        if (arrived) {
            // The timer is exactly 0 on the first frame after arrival, so the idle flag is set
            // once per stop rather than on each frame.
            if (arrivalWaitTimer == 0.f && animator) animator->SetBool(CreatureTexts::WanderParam, true);
            arrivalWaitTimer += dt;
            if (arrivalWaitTimer >= static_cast<float>(arrivalWait)) {
                if (animator) animator->SetBool(CreatureTexts::WanderParam, false);
                GenerateWanderPosition();
                WriteIdleIndex();
                // The + 1 makes the longest wait possible, as the upper bound is exclusive: 2 and
                // 5 give 2, 3, 4 or 5.
                arrivalWait = engine::Random::Range(arrivalWaitMin, arrivalWaitMax + 1);
                arrivalWaitTimer = 0.f;
            }
        }
        break;
    case WanderType::Destination:
        // Arrival is the distance test alone: the agent reports its projected destination, so a
        // destination lying exactly on the mesh would otherwise never count as reached.
        if (agent && !destinationReached && agent->remainingDistance() <= waypointReachDistance &&
            !agent->pathPending() && !(agent->velocity() == engine::Vector3::zero())) {
            // Keeps the event from being raised again on the following frames while the creature
            // is still within reach of the destination.
            destinationReached = true;
            onDestinationReachedEvent.Invoke();
        }
        break;
    case WanderType::Waypoints:
        // During the pause at the end of a Reverse route no further waypoint may be taken;
        // EndWaypointReversePause lifts this.
        if (waypointReversePause || waypoints.empty() || !agent) break;
        if (agent->remainingDistance() <= waypointReachDistance && !agent->pathPending()) {
            if (waypointMode == WaypointMode::Loop || waypointMode == WaypointMode::Reverse) {
                NextWaypoint();
            } else if (waypointMode == WaypointMode::Random) {
                if (arrivalWaitTimer <= 0.01f && animator) animator->SetBool(CreatureTexts::WanderParam, true);
                arrivalWaitTimer += dt;
                // The timer is not cleared here but 0.1 s later by ClearWaypointWait. Until then
                // it stays above the limit, and waypointWaitDone is what prevents another waypoint
                // from being drawn on each frame in between.
                if (arrivalWaitTimer >= static_cast<float>(arrivalWait) && !waypointWaitDone) {
                    waypointWaitDone = true;
                    if (animator) animator->SetBool(CreatureTexts::WanderParam, false);
                    WriteIdleIndex();
                    arrivalWait = engine::Random::Range(arrivalWaitMin, arrivalWaitMax + 1);
                    Invoke(ClearWaypointWaitCall, 0.1f);
                    NextWaypoint();
                }
            }
        }
        break;
    case WanderType::Stationary:
        if (!isMoving) {
            stationaryIdleTimer += dt;
            if (stationaryIdleTimer >= static_cast<float>(stationaryIdleSeconds)) {
                if (animator) animator->SetBool(CreatureTexts::WanderParam, true);
                WriteIdleIndex();
                stationaryIdleSeconds = engine::Random::Range(stationaryIdleMinSeconds, stationaryIdleMaxSeconds);
                stationaryIdleTimer = 0.f;
            }
        }
        break;
    }
    // Time spent moving does not count towards the idle sound, but it does not reset the timer
    // either.
    if (!isMoving) {
        idleSoundTimer += dt;
        if (idleSoundTimer >= static_cast<float>(idleSoundInterval)) {
            if (events) events->PlayIdleSound();
            idleSoundTimer = 0.f;
        }
    }
}

// Looks for a walkable point around startPosition in up to 11 tries. A point must lie more than 2
// units beyond the stopping distance; otherwise the agent would count as arrived almost at once.
void CreatureAiSystem::GenerateWanderPosition() {
    if (!agent) return;
    engine::Transform* self = transform();
    for (int attempt = 0; attempt <= 10 && wanderPointDistance <= agent->stoppingDistance() + 2.f; ++attempt) {
        // Each axis takes its own random value between -1 and 1, so a wanderRadius of 20 spreads
        // points up to 20 units from the start along x and along z.
        const float a = engine::Random::insideUnitSphere().x;
        const float b = engine::Random::insideUnitSphere().z;
        wanderPoint = startPosition +
                      engine::Vector3(a * static_cast<float>(wanderRadius), 0.f, b * static_cast<float>(wanderRadius));
        engine::RaycastHit hit;
        // The ray starts 100 units above the point and runs along the creature's own downward axis
        // to find the ground. Hitting nothing, or the creature itself, uses up the try.
        if (!engine::Physics::Raycast(wanderPoint + engine::Vector3(0.f, 100.f, 0.f), -self->up(), hit) ||
            hit.transform() == self)
            continue;
        wanderPoint = hit.point;
        // The angle between straight up and the surface normal is 0 on flat ground and grows with
        // the slope.
        if (engine::Vector3::Angle(engine::Vector3::up(), hit.normal) > static_cast<float>(maxWanderSlope)) continue;
        wanderPointDistance = engine::Vector3::Distance(self->position(), wanderPoint);
        if (wanderPointDistance > agent->stoppingDistance() + 2.f && agentEnabled) {
            engine::NavMeshHit onMesh;
            // Moves the point onto the navigation mesh, looking up to 4 units away. If nothing is
            // found no destination is set, and the creature waits out another stop before the next
            // search.
            if (engine::NavMesh::SamplePosition(wanderPoint, onMesh, 4.f, agent->areaMask)) {
                if (animator) animator->SetBool(CreatureTexts::WanderParam, false);
                agent->SetDestination(onMesh.position);
            }
            // Must go back to 0, because the loop condition would otherwise be false at the start
            // of the next call and no new point would be sought.
            wanderPointDistance = 0.f;
            return;
        }
    }
}

// Advances waypointIndex according to waypointMode and sends the agent there, then checks the
// path. A route with a single waypoint gets the check but no new destination.
void CreatureAiSystem::NextWaypoint() {
    if (waypoints.empty() || !agent) return;
    const int count = static_cast<int>(waypoints.size());
    const bool agentOn = agent->enabled();
    if (waypointMode == WaypointMode::Random && count > 1) {
        previousWaypointIndex = waypointIndex;
        // Draws until the waypoint differs from the last one. This loop ends only because the
        // branch requires more than one waypoint.
        do { waypointIndex = engine::Random::Range(0, count); } while (waypointIndex == previousWaypointIndex);
        if (agentOn) agent->SetDestination(waypoints[static_cast<size_t>(waypointIndex)]);
    } else if ((waypointMode == WaypointMode::Loop || waypointMode == WaypointMode::Reverse) && count > 1 &&
               !waypointReversePause) {
        ++waypointIndex;
        if (waypointIndex >= count) {
            waypointIndex = 0;
            if (waypointMode == WaypointMode::Reverse) {
                // Has to happen before the reversal, while the last point is still at the back. On
                // a route A, B, C the creature is sent to C and the list becomes C, B, A; index 0
                // then means C, and after the pause the next step leads to B.
                if (agentOn) agent->SetDestination(waypoints.back());
                std::reverse(waypoints.begin(), waypoints.end());
                agent->setStoppingDistance(10.f);
                waypointReversePause = true;
                Invoke(EndWaypointReversePauseCall, 4.f);
            }
        }
        if (agentOn && !waypointReversePause) agent->SetDestination(waypoints[static_cast<size_t>(waypointIndex)]);
    }
    CheckPath(agent->destination());
}

// Computes a path to the point and takes a creature off its route if the point cannot be fully
// reached. Dynamic wandering ignores an incomplete path, since it picks a new point at its next
// stop.
void CreatureAiSystem::CheckPath(const engine::Vector3& point) {
    if (!agent) return;
    engine::NavMeshPath path;
    agent->CalculatePath(point, path);
    switch (path.status()) {
    case engine::NavMeshPathStatus::PathComplete: return;
    case engine::NavMeshPathStatus::PathPartial:
    case engine::NavMeshPathStatus::PathInvalid:
        if (wanderType != WanderType::Waypoints && wanderType != WanderType::Destination) return;
        if (wanderType == WanderType::Waypoints)
            engine::Debug::LogError(std::string(CreatureTexts::PathLogStart) + gameObject()->name() +
                                    std::string(CreatureTexts::WaypointPathLogMiddle) +
                                    std::to_string(waypointIndex + 1) + std::string(CreatureTexts::PathLogEnd));
        else
            engine::Debug::LogError(std::string(CreatureTexts::PathLogStart) + gameObject()->name() +
                                    std::string(CreatureTexts::DestinationPathLogMiddle) +
                                    std::string(CreatureTexts::PathLogEnd));
        // From here on the creature is Stationary, so WanderUpdate no longer asks for waypoints
        // and the error is not logged on every arrival. Its start position moves to
        // waypointReachDistance in front of where it stands.
        agent->setStoppingDistance(waypointReachDistance);
        startPosition = transform()->position() + transform()->forward() * waypointReachDistance;
        wanderType = WanderType::Stationary;
        return;
    }
    engine::Debug::Log(std::string(CreatureTexts::PathLogStart) + gameObject()->name() +
                       std::string(CreatureTexts::OtherPathStatusLog));
}

// Switches the creature off when none of its renderers is visible and on again when one is. An
// unset renderer counts as not visible.
void CreatureAiSystem::UpdateVisibilityCulling() {
    const auto seen = [](const engine::Ref<engine::Renderer>& r) { return r && r->isVisible(); };
    bool visible = seen(cullingRenderer1) || seen(cullingRenderer2);
    // cullingRendererCount is a setting rather than the number itself: 0 checks two renderers, 1
    // checks three and 2 checks four.
    if (cullingRendererCount == 1 || cullingRendererCount == 2) visible = visible || seen(cullingRenderer3);
    if (cullingRendererCount == 2) visible = visible || seen(cullingRenderer4);
    if (aiEnabledState == 1 && !visible) {
        cullingTimer += engine::Time::deltaTime();
        // A cullingDelay of 0 switches off at once, while 1 waits until cullingTimer has reached
        // cullingDelaySeconds.
        if (cullingDelay == 0 || (cullingDelay == 1 && cullingTimer >= static_cast<float>(cullingDelaySeconds)))
            DisableComponents();
    } else if (aiEnabledState == 0 && visible) {
        EnableComponents();
    }
}

// Refuses while the creature has a target, is returning to its start, follows a leader or may not
// be culled. cullingTimer is then left as it is, so UpdateVisibilityCulling can try again on the
// next unseen frame.
void CreatureAiSystem::DisableComponents() {
    if (currentTarget || returningToStart || FollowsLeader(behaviourKind) || cullingAllowed != 1) return;
    scanEnabled = false;
    if (mainCollider) mainCollider->setEnabled(false);
    if (detection) detection->setEnabled(false);
    // This state is what makes Update return early while culling is in use.
    aiEnabledState = 0;
    cullingTimer = 0.f;
    if (healthBarPrefab) SetHealthBarVisible(false);
}

// A creature without health stays off, so that its collider and detection are not switched back on
// by coming into view.
void CreatureAiSystem::EnableComponents() {
    if (health <= 0) return;
    scanEnabled = true;
    if (mainCollider) mainCollider->setEnabled(true);
    if (detection) detection->setEnabled(true);
    aiEnabledState = 1;
}

// Refreshes the bar before showing or hiding it. The title depends on showHealthBar as well as on
// its own setting, while the name depends on its own setting alone.
void CreatureAiSystem::SetHealthBarVisible(bool visible) {
    if (healthBar) healthBar->Update();
    if (healthBarBehaviour) healthBarBehaviour->setEnabled(visible);
    if (showHealthBar == 1) {
        if (healthBarObject) healthBarObject->SetActive(visible);
        if (showTitleText == 1 && healthBarTitleText) healthBarTitleText->gameObject()->SetActive(visible);
    }
    if (showNameText == 1 && healthBarNameText) healthBarNameText->gameObject()->SetActive(visible);
}

// Also drops followTarget, so a Companion or Follower falls back to wandering until it is given a
// new one.
void CreatureAiSystem::ClearTargets() {
    followTarget = nullptr;
    currentTarget = nullptr;
    detectedTargets.clear();
    detectedObjects.clear();
    targetSystem = nullptr;
}

// Runs 0.1 s after a Random waypoint is drawn. Both values are cleared together, which makes the
// next arrival start a full wait.
void CreatureAiSystem::ClearWaypointWait() {
    arrivalWaitTimer = 0.f;
    waypointWaitDone = false;
}

// Runs 4 s after a Reverse route has turned round. It replaces the wide stopping distance of 10
// with 0.1, so the creature walks right up to its waypoints again, and lets WanderUpdate move on
// along the reversed list.
void CreatureAiSystem::EndWaypointReversePause() {
    if (agent) agent->setStoppingDistance(0.1f);
    waypointReversePause = false;
}

} // namespace lh::creatures
