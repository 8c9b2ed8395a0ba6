// Path queries on a hub-like navigation mesh: the stand-in's NavMesh::CalculatePath against a raw
// Detour loop (nearest polygons, corridor, straight path) on the same mesh, in the same run.
// Each benchmark reports `ratio` = stand-in time / raw Detour time.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// A 60 x 60 plaza with a row of buildings, a fountain, a long wall and an island beyond a gap.
std::shared_ptr<NavMeshData> HubMesh() {
    static std::shared_ptr<NavMeshData> mesh = [] {
        NavMeshGeometry g;
        g.AddFloor(0, 0, 60, 60);
        for (int i = 0; i < 5; ++i) g.AddBox({8.f + 11.f * i, 2.f, 12.f}, {6.f, 4.f, 6.f});
        g.AddBox({30.f, 0.75f, 30.f}, {8.f, 1.5f, 8.f});
        g.AddBox({25.f, 1.5f, 45.f}, {40.f, 3.f, 1.f});
        g.AddFloor(66, 0, 80, 14);
        return NavMesh::Build(g.vertices(), g.triangles());
    }();
    return mesh;
}

struct Query {
    Vector3 from, to;
};

const Query Queries[] = {
    {{2, 0, 2}, {6, 0, 4}},    // short
    {{2, 0, 2}, {40, 0, 58}},  // long: around the buildings and the wall
    {{30, 0, 55}, {72, 0, 7}}, // unreachable: the island
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The plain baseline: what any Detour user writes, on a query object of the same node budget.
struct RawDetour {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    dtPolyRef polys[NavMeshData::MaxPathPolygons];
    float straight[3 * NavMeshData::MaxCorners];

    explicit RawDetour(const NavMeshData& data) { query->init(data.detourMesh(), NavMeshData::MaxSearchNodes); }
    ~RawDetour() { dtFreeNavMeshQuery(query); }

    int Path(const Vector3& from, const Vector3& to, const Vector3& extents) {
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(&from.x, &extents.x, &filter, &a, pa);
        query->findNearestPoly(&to.x, &extents.x, &filter, &b, pb);
        if (!a || !b) return 0;
        int n = 0;
        query->findPath(a, b, pa, pb, &filter, polys, &n, NavMeshData::MaxPathPolygons);
        if (n == 0) return 0;
        int corners = 0;
        query->findStraightPath(pa, pb, polys, n, straight, nullptr, nullptr, &corners, NavMeshData::MaxCorners);
        return corners;
    }
};

void BM_CalculatePath(benchmark::State& state) {
    auto mesh = HubMesh();
    if (!mesh) {
        state.SkipWithError("the hub mesh did not bake");
        return;
    }
    const Query& q = Queries[state.range(0)];
    RawDetour raw(*mesh);
    const Vector3 extents = mesh->queryExtents();
    NavMeshPath path;
    double standIn = 0, detour = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 16; ++i)
            benchmark::DoNotOptimize(NavMesh::CalculatePath(q.from, q.to, NavMesh::AllAreas, path));
        auto t1 = Clock::now();
        for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(raw.Path(q.from, q.to, extents));
        auto t2 = Clock::now();
        standIn += Seconds(t1 - t0);
        detour += Seconds(t2 - t1);
    }
    state.counters["ratio"] = standIn / detour;
    state.counters["corners"] = static_cast<double>(path.corners().size());
    state.counters["status"] = static_cast<double>(path.status());
}
BENCHMARK(BM_CalculatePath)->ArgName("short0_long1_unreachable2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    auto mesh = HubMesh();
    if (!mesh) {
        state.SkipWithError("the hub mesh did not bake");
        return;
    }
    RawDetour raw(*mesh);
    const Vector3 p{20, 1, 20}, extents{2, 2, 2};
    NavMeshHit hit;
    double standIn = 0, detour = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(NavMesh::SamplePosition(p, hit, 2.f, NavMesh::AllAreas));
        auto t1 = Clock::now();
        for (int i = 0; i < 64; ++i) {
            dtPolyRef ref = 0;
            float out[3];
            raw.query->findNearestPoly(&p.x, &extents.x, &raw.filter, &ref, out);
            benchmark::DoNotOptimize(ref);
        }
        auto t2 = Clock::now();
        standIn += Seconds(t1 - t0);
        detour += Seconds(t2 - t1);
    }
    state.counters["ratio"] = standIn / detour;
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

} // namespace
