// The crowd that steers every agent on one navigation mesh (DetourCrowd): agents join it when they
// are enabled, and all crowds step once per frame after the Update pass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshData.h"
#include "platform/object/Object.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
enum class ObstacleAvoidanceType : int32_t;

class NavMeshCrowd {
public:
    static constexpr int MaxAgents = 1024;
    // The widest agent the crowd's neighbour grid is made for.
    static constexpr float MaxAgentRadius = 2.f;
    // Closer than this to its destination an agent has arrived, whatever its stopping distance.
    static constexpr float ArrivalDistance = 0.05f;

    // The crowd of `data`, made on first use; null without data.
    static std::shared_ptr<NavMeshCrowd> Of(const std::shared_ptr<NavMeshData>& data);
    // One step of every crowd by the frame's delta time: the frame hook calls it.
    static void StepAll();

    explicit NavMeshCrowd(std::shared_ptr<NavMeshData> data);
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    const std::shared_ptr<NavMeshData>& data() const { return data_; }
    int agentCount() const { return agentCount_; }
    // For benchmarks: the Detour crowd behind this one.
    dtCrowd* detourCrowd() const { return crowd_; }

    // Transforms moved from outside re-place their agents, the crowd steps, transforms follow.
    void Step(float dt);

private:
    friend class NavMeshAgent;

    // None clears the avoidance flag; the four levels pick the crowd's avoidance settings 0..3.
    static void ApplyAvoidance(dtCrowdAgentParams& params, ObstacleAvoidanceType type);

    // The slot, or -1 when the crowd is full or no mesh lies near `position`; `placed` is where
    // the agent stands on the mesh.
    int Add(NavMeshAgent& agent, const Vector3& position, Vector3& placed);
    void Remove(int slot);
    // The walk left along the path of the agent in `slot`, measured once per crowd step (and again
    // after the agent's path is asked for or dropped: see PathChanged).
    float RemainingDistance(int slot) const;
    float MeasureRemaining(int slot) const;
    // After a move target of `slot` was requested or reset outside the step.
    void PathChanged(int slot);
    void Arrive(int slot, NavMeshAgent& agent);
    void Replace(int slot, NavMeshAgent& agent, const Vector3& position);

    std::shared_ptr<NavMeshData> data_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Ref<NavMeshAgent>> agents_;
    int agentCount_ = 0;
    // The last measure of each slot and the step it was taken in (0: none). A slot read in one
    // step is measured at the end of the next, while its corridor is still in the cache.
    struct Measure {
        uint64_t step = 0;
        uint64_t read = 0;
        float remaining = 0.f;
    };
    mutable std::vector<Measure> measures_;
    uint64_t steps_ = 1;
};

} // namespace engine
