/*
 * Gives an object a slot in the crowd of the active mesh and translates its settings and
 * destination into Detour calls. Join and Leave set and clear slot_ together with crowd_, and code
 * that touches the Detour agent first makes sure slot_ is not negative. Setters store their value
 * here and push it to the crowd when there is a slot, so values set earlier are kept. The getters
 * combine the Detour agent's state with hasDestination_ and arrived_, which take precedence over
 * what Detour reports.
 */
#include "platform/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCrowd.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

void NavMeshAgent::OnEnable() { Join(); }
void NavMeshAgent::OnDisable() { Leave(); }
void NavMeshAgent::OnDestroy() { Leave(); }

bool NavMeshAgent::Join() {
    if (slot_ >= 0) return true;
    // Checked here as well as by the callbacks' timing, because SetDestination also calls Join,
    // possibly on a disabled agent.
    if (!enabled() || !gameObject()->activeInHierarchy()) return false;
    std::shared_ptr<NavMeshCrowd> crowd = NavMeshCrowd::Of(NavMesh::active());
    if (!crowd) return false;
    Vector3 placed;
    const int slot = crowd->Add(*this, transform()->position(), placed);
    if (slot < 0) return false;
    // Fields are set only after Add has given a slot, so a failed join leaves the agent plainly
    // outside the crowd.
    crowd_ = std::move(crowd);
    slot_ = slot;
    // Recorded along with the move below, so that the agent's own placement is not taken for
    // someone else moving the transform.
    placed_ = placed;
    transform()->setPosition(placed);
    return true;
}

// Remove needs the slot number, so it runs before slot_ is reset. A second call, as when OnDestroy
// follows OnDisable, finds no crowd and only resets the fields again.
void NavMeshAgent::Leave() {
    if (crowd_) crowd_->Remove(slot_);
    crowd_.reset();
    slot_ = -1;
    hasDestination_ = arrived_ = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!enabled() || !gameObject()->activeInHierarchy()) return false;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(position, hit, height, NavMesh::AllAreas)) return false;
    // Comes after the sampling, so a miss keeps slot and path. It must precede Join, which returns
    // at once while a slot is held and would not place the agent anew.
    Leave();
    transform()->setPosition(hit.position);
    Join();
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Join()) return false;
    dtCrowd* crowd = crowd_->detourCrowd();
    dtPolyRef ref = 0;
    Vector3 nearest;
    // Detour reads three consecutive floats from each pointer, so x, y and z must stay adjacent
    // and in this order.
    crowd_->data()->detourQuery()->findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                                   &nearest.x);
    // A ref of 0 means no polygon was found. The fields below change only once the request is
    // accepted, so a refusal keeps the earlier destination.
    if (!ref || !crowd->requestMoveTarget(slot_, ref, &nearest.x)) return false;
    crowd_->PathChanged(slot_);
    destination_ = nearest;
    hasDestination_ = true;
    arrived_ = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (slot_ >= 0) {
        crowd_->detourCrowd()->resetMoveTarget(slot_);
        crowd_->PathChanged(slot_);
    }
    hasDestination_ = arrived_ = false;
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : transform()->position(); }

bool NavMeshAgent::pathPending() const {
    if (slot_ < 0 || !hasDestination_ || arrived_) return false;
    const dtCrowdAgent* ag = crowd_->detourCrowd()->getAgent(slot_);
    return ag->targetReplan || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    if (slot_ < 0 || !hasDestination_) return false;
    // Arrival alone answers here, whatever state Detour's own move target is in.
    if (arrived_) return true;
    return crowd_->detourCrowd()->getAgent(slot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    // Tested before hasPath, which is false while a request waits; otherwise a pending path would
    // read 0, as if the agent had arrived.
    if (pathPending()) return Mathf::Infinity;
    if (!hasPath()) return 0.f;
    if (arrived_) return Vector3::Distance(transform()->position(), destination_);
    return crowd_->RemainingDistance(slot_);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    NavMesh::CalculatePath(transform()->position(), target, areaMask, path);
    return path.status() != NavMeshPathStatus::PathInvalid;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (slot_ < 0 || isStopped_ || arrived_ || !hasDestination_) return Vector3::zero();
    const float* v = crowd_->detourCrowd()->getAgent(slot_)->dvel;
    return {v[0], v[1], v[2]};
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (slot_ < 0 || !hasDestination_ || arrived_) return transform()->position();
    const dtCrowdAgent* ag = crowd_->detourCrowd()->getAgent(slot_);
    // With no corners worked out, the destination itself stands in for the next one.
    if (ag->ncorners <= 0) return destination_;
    return {ag->cornerVerts[0], ag->cornerVerts[1], ag->cornerVerts[2]};
}

void NavMeshAgent::setObstacleAvoidanceType(ObstacleAvoidanceType value) {
    avoidance_ = value;
    PushParameters();
}

Vector3 NavMeshAgent::velocity() const {
    if (slot_ < 0) return Vector3::zero();
    if (justArrived_ && arrived_ && !isStopped_) return arrivalVelocity_;
    const float* v = crowd_->detourCrowd()->getAgent(slot_)->vel;
    return {v[0], v[1], v[2]};
}

void NavMeshAgent::PushParameters() {
    if (slot_ < 0) return;
    dtCrowd* crowd = crowd_->detourCrowd();
    // Starts from the current values because updateAgentParameters replaces the whole set; fields
    // not assigned here would otherwise be lost.
    dtCrowdAgentParams params = crowd->getAgent(slot_)->params;
    params.radius = radius_;
    params.height = height;
    params.maxAcceleration = acceleration_;
    // Stopping caps the speed at 0 but leaves speed_ and the move target alone, so resuming needs
    // only another push.
    params.maxSpeed = isStopped_ ? 0.f : speed_;
    // Both ranges grow with the radius: 0.5 gives 6 and 15.
    params.collisionQueryRange = radius_ * 12.f;
    params.pathOptimizationRange = radius_ * 30.f;
    NavMeshCrowd::ApplyAvoidance(params, avoidance_);
    crowd->updateAgentParameters(slot_, &params);
}

void NavMeshAgent::setSpeed(float value) {
    speed_ = value < 0.f ? 0.f : value;
    PushParameters();
}

void NavMeshAgent::setAcceleration(float value) {
    acceleration_ = value < 0.f ? 0.f : value;
    PushParameters();
}

void NavMeshAgent::setRadius(float value) {
    // The upper bound is the crowd's own limit for agent radii.
    radius_ = Mathf::Clamp(value, 0.f, NavMeshCrowd::MaxAgentRadius);
    PushParameters();
}

void NavMeshAgent::setIsStopped(bool value) {
    isStopped_ = value;
    PushParameters();
    // The zero speed cap alone would let the agent brake at its acceleration, about 0.44 s from
    // 3.5 at 8. Clearing the velocities halts it at once.
    if (value && slot_ >= 0) {
        dtCrowdAgent* ag = crowd_->detourCrowd()->getEditableAgent(slot_);
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
    }
}

} // namespace engine
