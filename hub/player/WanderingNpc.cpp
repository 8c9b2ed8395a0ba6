/*
 * Walks a character in two states: Waiting counts WaitTimer and then asks for a destination,
 * Walking watches the agent's remaining distance. Start puts the character on a random waypoint
 * and tries to send it off; if that fails, the state stays Waiting and Update tries again. State
 * becomes Walking only once the agent has accepted a destination.
 */
#include "hub/player/WanderingNpc.h"

#include "hub/player/CompanionFollower.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

void WanderingNpc::SetIdle(bool idle) {
    if (engine::Animator* animator = Animator.get()) animator->SetBool(CompanionFollower::IdleParamId, idle);
}

// Needs a non-empty Waypoints, as an empty list has no valid index; Start and Update both check
// before they get here.
const engine::Vector3& WanderingNpc::RandomWaypoint() const {
    return Waypoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Waypoints.size())))];
}

std::optional<engine::Vector3> WanderingNpc::PickWaypoint() const {
    engine::NavMeshHit hit;
    // A waypoint may lie off the mesh, so the agent is sent to the sampled point within
    // SampleDistance, not to the waypoint itself.
    if (!engine::NavMesh::SamplePosition(RandomWaypoint(), hit, SampleDistance, engine::NavMesh::AllAreas))
        return std::nullopt;
    return hit.position;
}

void WanderingNpc::Start() {
    SetIdle(false);
    if (Waypoints.empty()) return;
    transform()->setPosition(RandomWaypoint());
    // Without a sampled point the character waits; the next pick after the wait tries again.
    const std::optional<engine::Vector3> next = PickWaypoint();
    engine::NavMeshAgent* agent = Agent.get();
    if (!next || !agent || !agent->SetDestination(*next)) return;
    State = Walking;
}

void WanderingNpc::Update() {
    StartDelay -= engine::Time::deltaTime();
    if (StartDelay > 0.f) return;
    engine::NavMeshAgent* agent = Agent.get();
    if (State == Waiting) {
        WaitTimer += engine::Time::deltaTime();
        if (WaitTimer <= WaitTime) return;
        // Reset before the pick, so a failed pick costs another full WaitTime instead of a retry
        // on every frame.
        WaitTimer = 0.f;
        if (Waypoints.empty()) return;
        const std::optional<engine::Vector3> next = PickWaypoint();
        if (!next || !agent || !agent->SetDestination(*next)) return;
        State = Walking;
        SetIdle(false);
    } else if (agent && agent->remainingDistance() < ArrivalDistance) {
        State = Waiting;
        SetIdle(true);
    }
}

void WanderingNpc::AddCurrentPositionAsWaypoint() { Waypoints.push_back(transform()->position()); }

} // namespace lh
