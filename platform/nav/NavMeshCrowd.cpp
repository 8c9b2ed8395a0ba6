// DetourCrowd behind the agents: joining, the per-frame step and the path measures.
#include "platform/nav/NavMeshCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {

// One crowd per mesh, kept here and stepped from StepAll. Function-local statics such as this one
// are built on first use, so other static initialisers may reach them in any order.
std::vector<std::shared_ptr<NavMeshCrowd>>& Crowds() {
    static std::vector<std::shared_ptr<NavMeshCrowd>> crowds;
    return crowds;
}
const ResetWithRuntime crowdsReset{[] { Crowds().clear(); }};

// Handle of the StepAll frame hook; -1 until the first crowd registers it.
int& StepHook() {
    static int hook = -1;
    return hook;
}
const ResetWithRuntime stepHookReset{[] { StepHook() = -1; }};

// Longest path walked corner by corner when measuring what is left of it.
constexpr int MeasuredCorners = 64;

// Detour passes points as three consecutive floats.
Vector3 FromRaw(const float* p) { return {p[0], p[1], p[2]}; }

// What is left through the agent's known corners; `complete` says whether they reach the end.
float CornerDistance(const dtCrowdAgent& ag, bool& complete) {
    // Sums straight legs from the agent's position through the corners the crowd already holds.
    // Detour keeps just the next few, so without the end flag the total is a lower bound of the
    // walk; with no corners it is 0 and incomplete.
    float total = 0.f;
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        total += dtVdist(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
    }
    complete = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    return total;
}

// As the engine's agent: the object faces its horizontal motion, turning at most angularSpeed.
void TurnTowardMotion(NavMeshAgent& agent, Vector3 velocity, float dt) {
    // Height is dropped so that walking up a ramp doesn't tilt the object. Below 0.01 units per
    // second (squared 1e-4) the direction is noise, and a zero vector gives no heading, so the
    // rotation stays.
    velocity.y = 0.f;
    if (velocity.sqrMagnitude() < 1e-4f) return;
    Transform* t = agent.transform();
    const Quaternion wanted = Quaternion::LookRotation(velocity, Vector3::up());
    t->setRotation(Quaternion::RotateTowards(t->rotation(), wanted, agent.angularSpeed * dt));
}

// Clears the actual, desired and avoidance-adjusted velocity together. With the actual one left,
// the agent would coast on while the crowd brakes it within its acceleration limit.
void ZeroVelocity(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0.f, 0.f, 0.f);
    dtVset(ag.dvel, 0.f, 0.f, 0.f);
    dtVset(ag.nvel, 0.f, 0.f, 0.f);
}

} // namespace

std::shared_ptr<NavMeshCrowd> NavMeshCrowd::Of(const std::shared_ptr<NavMeshData>& data) {
    if (!data) return nullptr;
    auto& crowds = Crowds();
    for (const auto& crowd : crowds)
        if (crowd->data() == data) return crowd;
    auto crowd = std::make_shared<NavMeshCrowd>(data);
    // A constructor can't return failure, so a null crowd_ marks it. The failed crowd isn't
    // stored, and the next call tries again.
    if (!crowd->crowd_) return nullptr;
    crowds.push_back(crowd);
    // Registered with the first crowd, and again whenever the stored handle is no longer a known
    // hook.
    if (!FrameHooks::Contains(StepHook())) StepHook() = FrameHooks::Add(FramePhase::AfterUpdate, StepAll);
    return crowd;
}

void NavMeshCrowd::StepAll() {
    auto& crowds = Crowds();
    // Moving comes first, so that agents changing mesh are stepped on the new one in this same
    // frame.
    const std::shared_ptr<NavMeshData>& active = NavMesh::active();
    // Agents on a mesh that is no longer active (a scene change baked a new one) move over to it.
    for (size_t c = 0; c < crowds.size(); ++c) {
        // Indexed on purpose: Join can append a crowd to this vector, which would invalidate
        // iterators.
        if (crowds[c]->data() == active || crowds[c]->agentCount() == 0) continue;
        // Copied because leaving empties slots of agents_ during the walk.
        std::vector<Ref<NavMeshAgent>> moving = crowds[c]->agents_;
        for (const Ref<NavMeshAgent>& ref : moving) {
            NavMeshAgent* agent = ref.get();
            if (!agent) continue;
            // Destination and walking state are read before Leave, so the walk can be asked for
            // again whatever Leave clears.
            const bool walking = agent->hasDestination_ && !agent->arrived_;
            const Vector3 destination = agent->destination_;
            agent->Leave();
            // The walk goes on where the new mesh allows it.
            if (active && agent->Join() && walking) agent->SetDestination(destination);
        }
    }
    // Crowds emptied by the move are dropped; the active mesh keeps its crowd even with no agents.
    std::erase_if(crowds, [&](const std::shared_ptr<NavMeshCrowd>& crowd) {
        return crowd->agentCount() == 0 && crowd->data() != active;
    });
    const float dt = Time::deltaTime();
    // A step may add crowds (an agent joining from a moved transform): walk a snapshot.
    std::vector<std::shared_ptr<NavMeshCrowd>> stepping = crowds;
    for (const auto& crowd : stepping)
        if (crowd->agentCount() > 0) crowd->Step(dt);
}

NavMeshCrowd::NavMeshCrowd(std::shared_ptr<NavMeshData> data) : data_(std::move(data)) {
    // From here on use data_, since the parameter has been moved from.
    crowd_ = dtAllocCrowd();
    // The crowd only reads the mesh; Detour's signature is not const.
    if (!crowd_ || !crowd_->init(MaxAgents, MaxAgentRadius, const_cast<dtNavMesh*>(data_->detourMesh()))) {
        Debug::LogError("NavMesh: the agents' crowd could not be made");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // DetourCrowd's sample levels, low to high.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    // Settings 0 serve as the template for the weights not set here. Reading them again after
    // level 0 was overwritten does no harm, as each pass replaces the same four fields.
    for (int level = 0; level < 4; ++level) {
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[level];
        p.adaptiveRings = rings[level];
        p.adaptiveDepth = depth[level];
        crowd_->setObstacleAvoidanceParams(level, &p);
    }
    // Both vectors are indexed by Detour's own agent index, so a slot means the same agent in all
    // three places.
    agents_.resize(MaxAgents);
    measures_.resize(MaxAgents);
}

void NavMeshCrowd::ApplyAvoidance(dtCrowdAgentParams& params, ObstacleAvoidanceType type) {
    // Types 1 to 4 map to settings 0 to 3, so type 3 uses settings 2. Zero or a value out of range
    // turns avoidance off.
    const int level = static_cast<int>(type);
    if (level <= 0 || level > 4) {
        params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        params.obstacleAvoidanceType = 0;
        return;
    }
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = static_cast<unsigned char>(level - 1);
}

// The crowd points into the mesh, so it is freed in the body, before data_ lets go of its share.
NavMeshCrowd::~NavMeshCrowd() { dtFreeCrowd(crowd_); }

int NavMeshCrowd::Add(NavMeshAgent& agent, const Vector3& position, Vector3& placed) {
    dtPolyRef ref = 0;
    float nearest[3];
    // Checked here because addAgent also accepts a point with no mesh nearby and would use up a
    // slot for an agent that can't move. This case returns -1 without a log.
    data_->detourQuery()->findNearestPoly(&position.x, crowd_->getQueryHalfExtents(), crowd_->getFilter(0), &ref,
                                          nearest);
    if (!ref) return -1;
    dtCrowdAgentParams params{};
    params.radius = agent.radius_;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration_;
    // A stopped agent keeps its target and path but gets no speed.
    params.maxSpeed = agent.isStopped_ ? 0.f : agent.speed_;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // ahead for path shortcuts.
    params.collisionQueryRange = agent.radius_ * 12.f;
    params.pathOptimizationRange = agent.radius_ * 30.f;
    params.separationWeight = 2.f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    ApplyAvoidance(params, agent.avoidance_);
    const int slot = crowd_->addAgent(nearest, &params);
    if (slot < 0) {
        Debug::LogError("NavMesh: the crowd is full; an agent stays off the mesh");
        return -1;
    }
    agents_[slot] = &agent;
    measures_[slot] = Measure{};
    ++agentCount_;
    placed = FromRaw(nearest);
    return slot;
}

void NavMeshCrowd::Remove(int slot) {
    // An empty slot is ignored, so removing twice doesn't lower agentCount_ twice.
    if (slot < 0 || slot >= MaxAgents || !agents_[slot]) return;
    crowd_->removeAgent(slot);
    agents_[slot] = nullptr;
    measures_[slot] = Measure{};
    --agentCount_;
}

void NavMeshCrowd::Replace(int slot, NavMeshAgent& agent, const Vector3& position) {
    // The slot is freed before Add, so re-placing works in a full crowd too. Add may return a
    // different slot, which is why slot_ is written again below.
    Remove(slot);
    agent.slot_ = -1;
    Vector3 placed;
    const int now = Add(agent, position, placed);
    // No mesh near the new position: the agent leaves the crowd and forgets its walk, while its
    // transform stays where it was put.
    if (now < 0) {
        agent.crowd_.reset();
        agent.hasDestination_ = agent.arrived_ = false;
        return;
    }
    agent.slot_ = now;
    // placed_ and the transform are set to the same snapped point; otherwise the next step would
    // take the snap for another outside move.
    agent.placed_ = placed;
    agent.transform()->setPosition(placed);
    // Removal dropped the crowd's target, so an unfinished walk is requested anew.
    if (agent.hasDestination_ && !agent.arrived_) agent.SetDestination(agent.destination_);
}

void NavMeshCrowd::Arrive(int slot, NavMeshAgent& agent) {
    // Saved before ZeroVelocity wipes it. justArrived_ lasts until the next Step clears it.
    agent.arrivalVelocity_ = FromRaw(crowd_->getAgent(slot)->vel);
    agent.justArrived_ = true;
    ZeroVelocity(*crowd_->getEditableAgent(slot));
    crowd_->resetMoveTarget(slot);
    PathChanged(slot);
    agent.arrived_ = true;
}

void NavMeshCrowd::PathChanged(int slot) {
    if (slot >= 0 && slot < MaxAgents) measures_[slot] = Measure{};
}

float NavMeshCrowd::RemainingDistance(int slot) const {
    // Marks the slot as wanted, so Step measures it ahead of the next read. Read at steps_ 7, it
    // is measured once steps_ becomes 8.
    measures_[static_cast<size_t>(slot)].read = steps_;
    return MeasureRemaining(slot);
}

float NavMeshCrowd::MeasureRemaining(int slot) const {
    // Corridor and position change only in a step or with a new or dropped target.
    Measure& m = measures_[static_cast<size_t>(slot)];
    if (m.step == steps_) return m.remaining;
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    float verts[MeasuredCorners * 3];
    unsigned char flags[MeasuredCorners];
    dtPolyRef polys[MeasuredCorners];
    // The crowd's own corner list is too short for this, so the corridor is asked for up to
    // MeasuredCorners.
    const int n =
        ag->corridor.findCorners(verts, flags, polys, MeasuredCorners, data_->detourQuery(), crowd_->getFilter(0));
    float total = 0.f;
    const float* from = ag->npos;
    for (int i = 0; i < n; ++i) {
        total += dtVdist(from, &verts[i * 3]);
        from = &verts[i * 3];
    }
    // When the corners stop short of the end, the rest is taken as a straight line to the
    // corridor's target, so a very winding path measures short.
    if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) total += dtVdist(from, ag->corridor.getTarget());
    m.step = steps_;
    m.remaining = total;
    return total;
}

void NavMeshCrowd::Step(float dt) {
    for (int slot = 0; slot < MaxAgents; ++slot) {
        NavMeshAgent* agent = agents_[slot].get();
        if (!agent) continue;
        const Vector3 now = agent->transform()->position();
        // Compared with where the crowd last put the agent; a difference above 1e-4 units (squared
        // 1e-8) means something else moved it. The tolerance absorbs rounding in the transform.
        if ((now - agent->placed_).sqrMagnitude() > 1e-8f) Replace(slot, *agent, now);
    }
    // In a paused frame moved agents are still re-placed, but the step count stands still and
    // measures stay valid.
    if (dt > 0.f) {
        crowd_->update(dt, nullptr);
        ++steps_;
    }
    for (int slot = 0; slot < MaxAgents; ++slot) {
        NavMeshAgent* agent = agents_[slot].get();
        if (!agent) continue;
        agent->justArrived_ = false;
        const dtCrowdAgent* ag = crowd_->getAgent(slot);
        const Vector3 position = FromRaw(ag->npos);
        // placed_ follows each write to the transform, or the crowd's own motion would look like
        // an outside move next time.
        if (!position.Equals(agent->placed_)) {
            agent->transform()->setPosition(position);
            agent->placed_ = position;
        }
        if (agent->updateRotation && dt > 0.f) TurnTowardMotion(*agent, FromRaw(ag->vel), dt);
        // While a path is still being requested or replanned, the corners may belong to an older
        // or partial route and could report a false arrival.
        if (!agent->hasDestination_ || agent->arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
            ag->targetReplan)
            continue;
        bool complete = false;
        float rest = CornerDistance(*ag, complete);
        const float stop = std::max(agent->stoppingDistance_, ArrivalDistance);
        // The corner sum can't exceed the full walk, so a sum above `stop` settles it cheaply.
        // Otherwise an incomplete sum is checked against the full path: 0.8 known with a stop of 1
        // but 9 units left isn't an arrival.
        if (rest <= stop) {
            if (!complete) rest = MeasureRemaining(slot);
            if (rest <= stop) {
                Arrive(slot, *agent);
                continue;
            }
        }
        if (measures_[slot].read + 1 == steps_) MeasureRemaining(slot);
    }
}

} // namespace engine
