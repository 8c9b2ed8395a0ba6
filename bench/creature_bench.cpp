// Wandering creatures (the full set-up, neutral to each other, scanning every second, no culling)
// on a flat baked floor of box tiles that grows with their number, stepped through the engine,
// against the same number of plain structs on a raw DetourCrowd of the same mesh with the same
// speeds and seeded wander points, each running once a second the same radius test as squared
// distances over a plain uniform grid. Reports `ratio` = engine frame / baseline frame (goal: at
// most 1.5 at both sizes) and, for 1,000, `vs_100` = its frame over the 100-creature frame (goal:
// at most 12).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/SampleScenes.h"
#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshCrowd.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"

using namespace engine;
using namespace lh::creatures;
using Clock = std::chrono::steady_clock;

namespace {

// Builds a tiled floor with its baked mesh, puts creatures made from one prefab on it and times
// engine steps against a hand-written baseline inside the same loop. BuildWorld supplies the mesh,
// tiles and starts; the creatures warm up first, because the baseline copies its agents out of
// their crowd. Baseline::Frame then moves the copies, picks new wander points and counts
// neighbours through a grid. BuildWorld and Baseline draw on one static random generator, so
// changing the order of draws changes the run. The figure for 100 creatures is kept for the 1,000
// run, so the sizes must run in that order.
constexpr float Dt = 1.f / 60.f;
constexpr int WarmUpFrames = 60;
constexpr int MeasuredFrames = 600;
// One creature per 8 x 8 units and floor tiles of 12 x 12: about 25 colliders within 18 units.
constexpr float AreaPerCreature = 64.f;
constexpr float TileSize = 12.f;
constexpr float ScanRadius = 18.f;
// Must not be smaller than ScanRadius: CountNear looks one cell to either side, so with narrower
// cells it would miss points still within the radius.
constexpr float GridCell = 18.f;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::shared_ptr<Prefab> CreaturePrefab(std::shared_ptr<AnimatorController> controller) {
    return std::make_shared<Prefab>("Deer", [controller](GameObject& root) {
        root.setTag(std::string(CreatureTexts::CreatureTag));
        root.AddComponent<NavMeshAgent>();
        root.AddComponent<Animator>()->setRuntimeAnimatorController(controller);
        root.AddComponent<CapsuleCollider>()->center = {0.f, 1.f, 0.f};
        root.AddComponent<AudioSource>();
        GameObject::Create("Body", root.transform())->AddComponent<MeshRenderer>();
        root.AddComponent<CreatureDetection>();
        root.AddComponent<CreatureAiSetup>();
        root.AddComponent<CreatureAiEvents>();
        root.AddComponent<CreatureBehaviour>();
        auto* s = root.AddComponent<CreatureAiSystem>();
        s->skipSetupChecks = 1;
        s->visibilityCulling = 0;
        s->behaviourKind = BehaviourKind::Passive;
        s->lookAtEnabled = 1;
        // Matches the one-second threshold that Baseline::Frame tests on scanTimer; change both
        // together, or the two sides scan at different rates.
        s->scanInterval = 1.f;
    });
}

struct World {
    float side = 0.f;
    std::shared_ptr<NavMeshData> mesh;
    std::vector<Vector3> starts;
    std::vector<Vector3> tiles;
};

World BuildWorld(int count) {
    World w;
    // Rounded up to whole tiles so that the tiles cover the floor exactly: 100 creatures need
    // sqrt(6400) = 80 units, which becomes 7 tiles or 84 units; 1,000 need about 253, which
    // becomes 22 tiles or 264 units.
    w.side = std::ceil(std::sqrt(static_cast<float>(count) * AreaPerCreature) / TileSize) * TileSize;
    CreatureTexts::DefineTags();
    NavMeshGeometry geometry;
    geometry.AddFloor(0, 0, w.side, w.side);
    w.mesh = NavMesh::Build(geometry.vertices(), geometry.triangles());
    for (float x = 0; x < w.side; x += TileSize)
        for (float z = 0; z < w.side; z += TileSize) {
            auto* tile = GameObject::Create("Tile")->AddComponent<BoxCollider>();
            // Half a unit down with a height of 1 puts the tile's top at y = 0, the height the
            // starts use; the first tile is centred at (6, -0.5, 6).
            tile->center = {x + TileSize * 0.5f, -0.5f, z + TileSize * 0.5f};
            tile->size = {TileSize, 1.f, TileSize};
            w.tiles.push_back(tile->center);
        }
    Resources::Register(std::string(CreatureTexts::CombatTextCanvasResource),
                        std::make_shared<Prefab>("Canvas", [](GameObject& r) { r.AddComponent<Canvas>(); }));
    Resources::Register(std::string(CreatureTexts::CombatTextRootResource),
                        std::make_shared<Prefab>("Root", [](GameObject& r) { r.AddComponent<Canvas>(); }));
    Random::InitState(42);
    for (int i = 0; i < count; ++i)
        w.starts.push_back({Random::Range(1.f, w.side - 1.f), 0.f, Random::Range(1.f, w.side - 1.f)});
    return w;
}

// What a DetourCrowd user writes for wanderers: a struct per agent with its wander timers.
struct RawWanderer {
    int slot = -1;
    Vector3 start;
    float wait = 0.f, waited = 0.f, scanTimer = 0.f;
    int seen = 0;
};

// Owns its crowd, which the destructor frees, but only refers to the mesh, which must outlive it.
// The tiles are copied from the World.
struct Baseline {
    dtCrowd* crowd = dtAllocCrowd();
    const NavMeshData& mesh;
    std::vector<RawWanderer> agents;
    std::vector<Vector3> tiles;
    std::unordered_map<int64_t, std::vector<Vector3>> grid;
    float stopping = 0.f;
    int radius = 25;

    Baseline(const NavMeshData& data, const dtCrowd& copyOf, const std::vector<int>& slots, const World& w,
             float stoppingDistance, int wanderRadius)
        : mesh(data), tiles(w.tiles), stopping(stoppingDistance), radius(wanderRadius) {
        // init sets the crowd's avoidance settings to defaults, so it must come before the loop
        // that copies the others over them.
        crowd->init(NavMeshCrowd::MaxAgents, NavMeshCrowd::MaxAgentRadius, const_cast<dtNavMesh*>(data.detourMesh()));
        // The same avoidance sample settings as the creatures' crowd, so both sides sample alike.
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            crowd->setObstacleAvoidanceParams(i, copyOf.getObstacleAvoidanceParams(i));
        for (int slot : slots) {
            const dtCrowdAgent* ag = const_cast<dtCrowd&>(copyOf).getAgent(slot);
            RawWanderer r;
            r.slot = crowd->addAgent(ag->npos, &ag->params);
            r.start = {ag->npos[0], ag->npos[1], ag->npos[2]};
            r.wait = static_cast<float>(Random::Range(3, 7));
            agents.push_back(r);
        }
        for (RawWanderer& r : agents) Wander(r);
    }
    ~Baseline() { dtFreeCrowd(crowd); }

    // Packs the cell's two indices into one integer, x in the high half and z in the low half. For
    // x = 40 and z = 20 the indices are 2 and 1, giving 2 * 2^32 + 1.
    static int64_t Key(float x, float z) {
        return (static_cast<int64_t>(std::floor(x / GridCell)) << 32) ^
               static_cast<int64_t>(static_cast<uint32_t>(std::floor(z / GridCell)));
    }

    // Picks a point in a square around the agent's start, not its present place, so repeated trips
    // do not drift away: with a radius of 25, up to 25 units off along x and along z.
    void Wander(RawWanderer& r) {
        const Vector3 to = r.start + Vector3(Random::Range(-1.f, 1.f) * static_cast<float>(radius), 0.f,
                                             Random::Range(-1.f, 1.f) * static_cast<float>(radius));
        dtPolyRef ref = 0;
        float nearest[3];
        mesh.detourQuery()->findNearestPoly(&to.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
        // ref stays 0 when no polygon is in reach of the point; no request is made then, and any
        // earlier target stands.
        if (ref) crowd->requestMoveTarget(r.slot, ref, nearest);
    }

    // Looks in the 3 x 3 block of cells around p, then applies the exact distance. An agent asking
    // about its own position counts itself, as it is in the grid at distance 0, and tiles count by
    // their centres.
    int CountNear(const Vector3& p) {
        int n = 0;
        const float r2 = ScanRadius * ScanRadius;
        for (float dx = -GridCell; dx <= GridCell; dx += GridCell)
            for (float dz = -GridCell; dz <= GridCell; dz += GridCell) {
                auto it = grid.find(Key(p.x + dx, p.z + dz));
                if (it == grid.end()) continue;
                for (const Vector3& q : it->second) n += (q - p).sqrMagnitude() <= r2;
            }
        return n;
    }

    // Moves the crowd first, so that arrivals and scans use this step's positions. An arrived
    // agent waits out its time before Wander sends it on: with a wait of 4 s, about 240 frames.
    void Frame(float dt) {
        crowd->update(dt, nullptr);
        bool scans = false;
        for (RawWanderer& r : agents) {
            const dtCrowdAgent* ag = crowd->getAgent(r.slot);
            const Vector3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
            const Vector3 target{ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]};
            if ((target - at).magnitude() <= stopping) {
                r.waited += dt;
                if (r.waited >= r.wait) {
                    Wander(r);
                    r.wait = static_cast<float>(Random::Range(3, 7));
                    r.waited = 0.f;
                }
            }
            r.scanTimer += dt;
            scans = scans || r.scanTimer >= 1.f;
        }
        // The timers start at 0 and advance together, so the scans fall in the same frame, about
        // one in 60, and that frame carries the whole cost of the grid.
        if (!scans) return;
        grid.clear();
        for (const Vector3& t : tiles) grid[Key(t.x, t.z)].push_back(t);
        for (RawWanderer& r : agents) {
            const dtCrowdAgent* ag = crowd->getAgent(r.slot);
            grid[Key(ag->npos[0], ag->npos[2])].push_back({ag->npos[0], ag->npos[1], ag->npos[2]});
        }
        for (RawWanderer& r : agents) {
            if (r.scanTimer < 1.f) continue;
            r.scanTimer = 0.f;
            const dtCrowdAgent* ag = crowd->getAgent(r.slot);
            r.seen = CountNear({ag->npos[0], ag->npos[1], ag->npos[2]});
        }
    }
};

double frame100 = 0; // outlives resets: the benchmark's own figure, read by the next size

void BM_CreaturesWander(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime::Reset();
    World world = BuildWorld(count);
    if (!world.mesh) {
        state.SkipWithError("the floor did not bake");
        return;
    }
    auto prefab = CreaturePrefab(lh::app::SampleScenes::CreatureController());
    std::vector<CreatureAiSystem*> creatures;
    for (const Vector3& at : world.starts)
        creatures.push_back(Instantiate(prefab, at, Quaternion::identity())->GetComponent<CreatureAiSystem>());
    Runtime::StepFrames(WarmUpFrames, Dt);

    std::shared_ptr<NavMeshCrowd> crowd = NavMeshCrowd::Of(world.mesh);
    std::vector<int> slots;
    for (int slot = 0; slot < NavMeshCrowd::MaxAgents && static_cast<int>(slots.size()) < count; ++slot)
        if (crowd->detourCrowd()->getAgent(slot)->active) slots.push_back(slot);
    // Reseeded so that the baseline's waits and first wander points do not depend on draws made
    // during the warm-up.
    Random::InitState(43);
    Baseline raw(*world.mesh, *crowd->detourCrowd(), slots, world, creatures.front()->waypointReachDistance,
                 creatures.front()->wanderRadius);
    // The copied parameters carry the top speed each agent had at the end of the warm-up, so it is
    // set to the walking speed here, before the baseline's own warm-up.
    for (RawWanderer& r : raw.agents) {
        dtCrowdAgentParams params = raw.crowd->getAgent(r.slot)->params;
        params.maxSpeed = creatures.front()->walkSpeed;
        raw.crowd->updateAgentParameters(r.slot, &params);
    }
    for (int i = 0; i < WarmUpFrames; ++i) raw.Frame(Dt);

    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Runtime::Step(Dt);
        auto t1 = Clock::now();
        raw.Frame(Dt);
        auto t2 = Clock::now();
        engineSeconds += Seconds(t1 - t0);
        rawSeconds += Seconds(t2 - t1);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = engineSeconds / frames * 1e6;
    state.counters["baseline_us"] = rawSeconds / frames * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    // When only the larger size is selected, frame100 is still 0 and vs_100 is left out rather
    // than divided by zero.
    if (count == 100) frame100 = engineSeconds / frames;
    else if (frame100 > 0) state.counters["vs_100"] = engineSeconds / frames / frame100;
    int walking = 0;
    for (CreatureAiSystem* s : creatures) walking += s->agent->velocity().magnitude() > 0.1f;
    state.counters["walking"] = walking;
    state.counters["agents"] = static_cast<double>(crowd->agentCount());
    Runtime::Reset();
}
// The fixed count makes the runs comparable: 600 frames are 10 s of game time, enough for about
// ten scans per agent.
BENCHMARK(BM_CreaturesWander)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(MeasuredFrames);

} // namespace
