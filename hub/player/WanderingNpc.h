// A background character that walks the navigation mesh between hand-placed waypoints, pausing at
// each; nothing calls it, the scene places it.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <optional>
#include <vector>

namespace lh {

class WanderingNpc : public engine::MonoBehaviour {
public:
    static constexpr int Waiting = 0;
    static constexpr int Walking = 1;
    // Nearer than this to its destination the character has arrived.
    static constexpr float ArrivalDistance = 2.f;
    static constexpr float SampleDistance = 500.f;

    engine::Ref<engine::NavMeshAgent> Agent;
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::Vector3> Waypoints;
    int State = Waiting;
    float WaitTimer = 0.f;
    float WaitTime = 2.f;
    // Counted down every frame; nothing happens while it is above 0.
    float StartDelay = 1.5f;

    void Start() override;
    void Update() override;

    // Authoring aid: the object's current position as one more waypoint.
    void AddCurrentPositionAsWaypoint();

private:
    void SetIdle(bool idle);
    // The mesh point near a random waypoint, when sampling finds one.
    std::optional<engine::Vector3> PickWaypoint() const;
    const engine::Vector3& RandomWaypoint() const;
};

} // namespace lh
