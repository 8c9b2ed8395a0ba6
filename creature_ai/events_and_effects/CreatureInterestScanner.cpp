// The interest need: decay out of combat, scans for points, gain while standing at one, starvation.
#include "creature_ai/events_and_effects/CreatureInterestScanner.h"

#include <algorithm>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// Runs a need that sends the creature to interest points when it is low and lets it wander when it
// is full. The two methods registered by name are driven by timers: DecayTick lowers the need and
// calls Scan at the threshold, and Scan fills the creature's waypoints and picks a destination.
// Update then raises the need while the creature is at a waypoint and returns it to free wandering
// at the maximum. The system's wanderType links these steps, because it decides whether the need
// falls or rises.
void CreatureInterestScanner::Awake() {
    RegisterMessage(std::string(ScanMethodName), [this] { Scan(); });
    RegisterMessage(std::string(DecayMethodName), [this] { DecayTick(); });
}

// Takes over the creature's wander settings and drops waypoints set before. The need then decides
// the beginning: above the threshold the creature wanders, otherwise it stays put until the scan
// 0.1 seconds later.
void CreatureInterestScanner::Start() {
    system = GetComponent<CreatureAiSystem>();
    CreatureAiSystem* s = system.get();
    if (!s) return;
    s->wanderRadius = wanderRadius;
    s->wanderType = WanderType::Stationary;
    s->waypoints.clear();
    if (interest > seekThreshold) {
        if (s->events) s->events->SetWanderOriginHere();
        s->wanderType = WanderType::Dynamic;
    } else {
        Invoke(ScanMethodName, 0.1f);
        if (s->events) s->events->SetIdleIndex(defaultIdleIndex);
    }
    InvokeRepeating(DecayMethodName, 0.1f, static_cast<float>(decayInterval));
}

void CreatureInterestScanner::DecayTick() {
    CreatureAiSystem* s = system.get();
    // Walking between waypoints pauses the decay; combat pauses it too.
    if (!s || s->combatState != 0 || s->wanderType == WanderType::Waypoints) return;
    interest -= decayAmount;
    // With the default values the need goes from 20 to 0 on the twentieth tick, about 95 seconds
    // after the start if nothing pauses it. It has no lower bound.
    if (interest <= seekThreshold) Scan();
}

void CreatureInterestScanner::Scan() {
    CreatureAiSystem* s = system.get();
    if (!s || s->combatState != 0) return;
    // At the cap the physics query is skipped, and lastScan keeps the earlier result for the
    // choice of mode below.
    if (pointsFound < maxInterestPoints) {
        const std::vector<engine::Collider*> found =
            engine::Physics::OverlapSphere(s->transform()->position(), static_cast<float>(scanRadius), scanLayers);
        lastScan.assign(found.begin(), found.end());
        if (found.empty()) {
            Invoke(ScanMethodName, 10.f);
            s->wanderType = WanderType::Dynamic;
            return;
        }
        for (engine::Collider* c : found) {
            if (pointsFound >= maxInterestPoints) break;
            const engine::Vector3 at = c->transform()->position();
            // Compares positions, not objects, so a point that has moved since it was added counts
            // as a new one.
            if (std::find(s->waypoints.begin(), s->waypoints.end(), at) != s->waypoints.end()) continue;
            s->waypoints.push_back(at);
            ++pointsFound;
        }
    }
    engine::NavMeshAgent* agent = s->agent.get();
    if (agent) {
        agent->autoBraking = false;
        // Drops the path of the earlier wandering before a waypoint is chosen.
        agent->ResetPath();
    }
    if (s->events) s->events->SetIdleIndex(seekingIdleIndex);
    // The mode follows the size of the latest scan, not the number of waypoints known: one hit
    // gives Loop even if older points are still in the list.
    if (lastScan.size() >= 2) {
        s->wanderType = WanderType::Waypoints;
        s->waypointMode = WaypointMode::Random;
    } else if (lastScan.size() == 1) {
        s->wanderType = WanderType::Waypoints;
        s->waypointMode = WaypointMode::Loop;
    }
    // No known point to walk to: free wandering instead of an index into an empty list.
    if (s->waypoints.empty()) {
        s->wanderType = WanderType::Dynamic;
        return;
    }
    // The upper bound is excluded, so each index is valid; the empty list was handled just above.
    s->waypointIndex = engine::Random::Range(0, static_cast<int32_t>(s->waypoints.size()));
    if (agent) agent->SetDestination(s->waypoints[static_cast<size_t>(s->waypointIndex)]);
    s->arrivalWaitTimer = 0.f;
}

void CreatureInterestScanner::Update() {
    CreatureAiSystem* s = system.get();
    if (!s) return;
    const float dt = engine::Time::deltaTime();
    engine::NavMeshAgent* agent = s->agent.get();
    if (s->combatState == 0 && s->wanderType == WanderType::Waypoints && agent && agent->enabled() &&
        agent->remainingDistance() <= s->waypointReachDistance) {
        gainTimer += dt * gainRate;
        // At a gainRate of 1 the need rises by 1 about every 0.95 seconds spent at a point. The
        // timer returns to zero, so time beyond the limit is not carried over.
        if (gainTimer >= 0.95f) {
            if (s->waypointMode == WaypointMode::Loop && s->animator)
                s->animator->SetBool(CreatureTexts::WanderParam, true);
            interest += 1;
            onInterestGained.Invoke();
            gainTimer = 0.f;
        }
        // Leaving the waypoint type ends the gain and also lets DecayTick work again.
        if (interest >= maxInterest) {
            if (s->events) {
                s->events->SetIdleIndex(defaultIdleIndex);
                s->events->SetWanderOriginHere();
            }
            s->wanderType = WanderType::Dynamic;
        }
    }
    if (starvationDisabled == 0 && interest < 1) {
        // Adds up separate spells below 1: with a limit of 60, two spells of 30 seconds are
        // enough.
        starveTimer += dt;
        if (starveTimer >= static_cast<float>(starveSeconds)) {
            if (s->events) s->events->Kill();
            // Stops further updates, so Kill is not called again on the next frame.
            setEnabled(false);
        }
    }
}

} // namespace lh::creatures
