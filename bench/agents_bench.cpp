// Navigation agents on the sample town's mesh: 200 agents walking to seeded reachable
// destinations, stepped frame by frame through the engine (the crowd's frame hook with the
// agents' transforms), against a raw DetourCrowd update of the same agents in the same run.
// Reports `ratio` = engine frame time / raw crowd update time (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/SampleContent.h"
#include "app/SampleScenes.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshCrowd.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int AgentCount = 200;
constexpr float Dt = 1.f / 60.f;
// Every agent is sent on to a new destination this often (frames), on both sides alike.
constexpr int LegFrames = 120;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The town's baked mesh, as its scene builder makes it.
std::shared_ptr<NavMeshData> TownMesh() {
    static std::shared_ptr<NavMeshData> mesh = [] {
        Runtime::Reset();
        Application::SetDataPath(LH_SAMPLE_CONTENT_DIR);
        lh::app::RegisterSampleContent();
        SceneManager::LoadScene(std::string(lh::app::SampleScenes::HubScene));
        Runtime::Step(Dt);
        std::shared_ptr<NavMeshData> baked = NavMesh::active();
        Runtime::Reset();
        return baked;
    }();
    return mesh;
}

// Seeded points of the mesh: the town is one walkable square, so each is reachable from any other.
std::vector<Vector3> Destinations(const NavMeshData& mesh, int count, int32_t seed) {
    Random::InitState(seed);
    const Bounds b = mesh.sourceBounds();
    std::vector<Vector3> points;
    NavMeshHit hit;
    while (static_cast<int>(points.size()) < count) {
        const Vector3 p{Random::Range(b.min().x, b.max().x), 0.f, Random::Range(b.min().z, b.max().z)};
        if (mesh.SamplePosition(p, hit, 1.f, NavMesh::AllAreas)) points.push_back(hit.position);
    }
    return points;
}

// What any DetourCrowd user writes: the same agents, parameters and requests on a crowd of its own.
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    const NavMeshData& mesh;
    std::vector<int> slots;

    RawCrowd(const NavMeshData& data, const dtCrowd& copyOf, const std::vector<int>& agentSlots) : mesh(data) {
        crowd->init(NavMeshCrowd::MaxAgents, NavMeshCrowd::MaxAgentRadius, const_cast<dtNavMesh*>(data.detourMesh()));
        for (int slot : agentSlots) {
            const dtCrowdAgent* ag = const_cast<dtCrowd&>(copyOf).getAgent(slot);
            slots.push_back(crowd->addAgent(ag->npos, &ag->params));
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }

    void Send(int i, const Vector3& to) {
        dtPolyRef ref = 0;
        float nearest[3];
        mesh.detourQuery()->findNearestPoly(&to.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(slots[static_cast<size_t>(i)], ref, nearest);
    }
};

void BM_AgentsWalk(benchmark::State& state) {
    std::shared_ptr<NavMeshData> mesh = TownMesh();
    if (!mesh) {
        state.SkipWithError("the town's mesh did not bake");
        return;
    }
    Runtime::Reset();
    NavMesh::SetActive(mesh);
    const std::vector<Vector3> starts = Destinations(*mesh, AgentCount, 7);
    const std::vector<Vector3> targets = Destinations(*mesh, AgentCount * 16, 11);

    std::vector<NavMeshAgent*> agents;
    for (const Vector3& at : starts) {
        auto* go = GameObject::Create("Agent");
        go->transform()->setPosition(at);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    std::shared_ptr<NavMeshCrowd> crowd = NavMeshCrowd::Of(mesh);
    std::vector<int> slots;
    for (int slot = 0; slot < NavMeshCrowd::MaxAgents && static_cast<int>(slots.size()) < AgentCount; ++slot)
        if (crowd->detourCrowd()->getAgent(slot)->active) slots.push_back(slot);
    RawCrowd raw(*mesh, *crowd->detourCrowd(), slots);

    double engineSeconds = 0, rawSeconds = 0;
    int frame = 0;
    size_t nextTarget = 0;
    for (auto _ : state) {
        if (frame % LegFrames == 0) {
            for (int i = 0; i < AgentCount; ++i) {
                const Vector3& to = targets[nextTarget++ % targets.size()];
                agents[static_cast<size_t>(i)]->SetDestination(to);
                raw.Send(i, to);
            }
        }
        auto t0 = Clock::now();
        Runtime::Step(Dt);
        auto t1 = Clock::now();
        raw.crowd->update(Dt, nullptr);
        auto t2 = Clock::now();
        engineSeconds += Seconds(t1 - t0);
        rawSeconds += Seconds(t2 - t1);
        ++frame;
    }
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["agents"] = static_cast<double>(crowd->agentCount());
    // Both sides walk: how many agents were under way at the end.
    int walking = 0, rawWalking = 0;
    for (NavMeshAgent* agent : agents) walking += agent->velocity().magnitude() > 0.1f;
    for (int slot : raw.slots) {
        const float* v = raw.crowd->getAgent(slot)->vel;
        rawWalking += Vector3(v[0], v[1], v[2]).magnitude() > 0.1f;
    }
    state.counters["walking"] = walking;
    state.counters["raw_walking"] = rawWalking;
    Runtime::Reset();
}
BENCHMARK(BM_AgentsWalk)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
