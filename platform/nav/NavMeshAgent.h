// The agent that moves an object on the navigation mesh: a destination, the path to it and the walk
// along it at the agent's speed, steered by the mesh's crowd (DetourCrowd) after every Update pass.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/Component.h"

namespace engine {

class NavMeshCrowd;

// The engine's quality levels; each above None is one of DetourCrowd's avoidance settings.
enum class ObstacleAvoidanceType : int32_t {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent : public Behaviour {
public:
    // How far from the mesh a warp target may lie and still land on it.
    float height = 2.f;
    // Turns the object toward its motion at `angularSpeed` degrees per second.
    bool updateRotation = true;
    float angularSpeed = 120.f;
    // Kept for the settings' sake: the agent never tilts its object.
    bool updateUpAxis = true;
    // Kept for the settings' sake: agents always slow down over their last stretch.
    bool autoBraking = true;
    // Areas the agent's own queries (CalculatePath) may use; the mesh bakes every polygon Walkable.
    int areaMask = NavMesh::AllAreas;
    // Kept for the settings' sake: the object stands on the mesh.
    float baseOffset = 0.f;

    // Puts the agent at the mesh point nearest `position` (within `height`) and drops its path;
    // false, and the agent left where it was, when it is disabled or no mesh lies that close.
    bool Warp(const Vector3& position);

    // Asks for a path to the mesh point nearest `target`; the walk starts with the next crowd step
    // (pathPending until then). False, and nothing changed, when the agent is disabled, off the mesh
    // or no mesh lies near the target.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent stops where it is.
    void ResetPath();
    // A path from the agent's position to `target` over `areaMask`; false when no complete or
    // partial path exists (the path then reads invalid). Changes nothing of the agent.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    // The projected destination of the last accepted SetDestination (the agent's position without one).
    Vector3 destination() const;
    // Along the path to the destination; 0 without a path, infinity while the path is pending.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    // The arriving step's velocity reads on until the next crowd step, as a body comes to rest.
    Vector3 velocity() const;
    // The velocity the crowd wanted this step, before avoidance and acceleration.
    Vector3 desiredVelocity() const;
    // The next corner of the path the agent walks toward; its position without a path.
    Vector3 steeringTarget() const;
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void setObstacleAvoidanceType(ObstacleAvoidanceType value);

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
    // Arrived in the last crowd step, moving at this velocity in it.
    bool justArrived_ = false;
    Vector3 arrivalVelocity_{};
    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float radius_ = 0.5f;
    float stoppingDistance_ = 0.f;
    bool isStopped_ = false;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
};

} // namespace engine
