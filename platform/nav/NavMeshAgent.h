// The agent that moves an object on the navigation mesh: a destination, the path to it and the walk
// along it at the agent's speed, steered by the mesh's crowd (DetourCrowd) after every Update pass.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

class NavMeshCrowd;

class NavMeshAgent : public Behaviour {
public:
    // How far from the mesh a warp target may lie and still land on it.
    float height = 2.f;

    // Puts the agent at the mesh point nearest `position` (within `height`) and drops its path;
    // false, and the agent left where it was, when it is disabled or no mesh lies that close.
    bool Warp(const Vector3& position);

    // Asks for a path to the mesh point nearest `target`; the walk starts with the next crowd step
    // (pathPending until then). False, and nothing changed, when the agent is disabled, off the mesh
    // or no mesh lies near the target.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent stops where it is.
    void ResetPath();

    // The projected destination of the last accepted SetDestination (the agent's position without one).
    Vector3 destination() const;
    // Along the path to the destination; 0 without a path, infinity while the path is pending.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    Vector3 velocity() const;

    float speed() const { return speed_; }
    void setSpeed(float value);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float value);
    float radius() const { return radius_; }
    void setRadius(float value);
    // The agent stops once the rest of its path is no longer than this.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float value) { stoppingDistance_ = value < 0.f ? 0.f : value; }
    // True halts the walk along the path (kept); false resumes it.
    bool isStopped() const { return isStopped_; }
    void setIsStopped(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshCrowd;

    // Joins the crowd of the active mesh at the transform's position; false without a mesh near.
    bool Join();
    void Leave();
    void PushParameters();

    std::shared_ptr<NavMeshCrowd> crowd_;
    int slot_ = -1;
    // Where the crowd last put the transform: a transform moved by anyone else re-places the agent.
    Vector3 placed_{};
    Vector3 destination_{};
    bool hasDestination_ = false;
    // Reached its stopping distance: standing, the path kept as arrived.
    bool arrived_ = false;
    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float radius_ = 0.5f;
    float stoppingDistance_ = 0.f;
    bool isStopped_ = false;
};

} // namespace engine
