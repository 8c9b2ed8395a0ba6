// 10,000 generated level-of-detail groups (two levels, small meshes, the main camera) in one
// scene, against plain loops over 10,000 records in the same run. Each benchmark reports `ratio`
// = engine time / plain time: (a) a frame whose camera move changes every group's level, against a
// loop that measures, picks the level and writes the mesh pointer; (b) a frame with the camera
// still, against a loop of distances; (c) one marking pass of the proximity activator, against a
// loop of distance tests.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "scene_components/lod/ProximityActivator.h"
#include "scene_components/lod/RuntimeLodGroup.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Count = 10000;
constexpr float Near = 2.f, Far = 100.f; // camera z: every group at level 0, then at level 2

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::shared_ptr<Mesh> SmallMesh() {
    auto mesh = std::make_shared<Mesh>("Quad strip");
    std::vector<Vector3> v;
    for (int z = 0; z <= 3; ++z)
        for (int x = 0; x <= 3; ++x) v.emplace_back(static_cast<float>(x), 0.f, static_cast<float>(z));
    mesh->setVertices(v);
    std::vector<int> t;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) {
            const int a = z * 4 + x;
            t.insert(t.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
        }
    mesh->setTriangles(t);
    return mesh;
}

Vector3 GroupPosition(int i) { return {static_cast<float>(i % 100) * 0.04f, 0.f, static_cast<float>(i / 100) * 0.04f}; }

struct Scene {
    Camera* camera = nullptr;
    std::vector<lh::RuntimeLodGroup*> groups;
    lh::ProximityActivator* activator = nullptr;
};

Scene Build() {
    Runtime::Reset();
    Debug::ClearSinks(); // one "generated" line per group would drown the figures
    Scene s;
    auto* cam = GameObject::Create("Main Camera");
    cam->setTag(Camera::MainCameraTag);
    s.camera = cam->AddComponent<Camera>();
    auto mesh = SmallMesh();
    auto material = std::make_shared<Material>("Standard");
    for (int i = 0; i < Count; ++i) {
        auto* go = GameObject::Create("Group");
        go->transform()->setPosition(GroupPosition(i));
        go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->setSharedMaterials({material});
        auto* g = go->AddComponent<lh::RuntimeLodGroup>();
        g->gatherMode = lh::LodGatherMode::Self;
        g->cameraMode = lh::LodCameraMode::MainCamera;
        g->levelCount = 2;
        g->levelQualities = {100, 50, 25};
        g->levelDistances = {0, 10, 50, 100, 110, 120, 130, 140, 150};
        s.groups.push_back(g);
    }
    s.activator = GameObject::Create("Activator")->AddComponent<lh::ProximityActivator>();
    Runtime::Step(0.016f); // starts: the groups register
    for (auto* g : s.groups) g->GenerateLods();
    for (int i = 0; i < 8; ++i) Runtime::Step(0.016f); // 2 renders x 2 levels per group, and the activator's start
    for (int i = 0; i < 40; ++i) Runtime::Step(0.016f);
    int generated = 0;
    for (auto* g : s.groups) generated += g->HasEntries();
    Debug::UseDefaultSink();
    if (generated != Count) std::fprintf(stderr, "lod_bench: only %d groups generated\n", generated);
    return s;
}

// The plain record: where it is, its meshes per level and the mesh it shows.
struct Record {
    Vector3 position;
    std::array<float, 3> distances{0.f, 10.f, 50.f};
    std::array<std::shared_ptr<Mesh>, 3> meshes;
    std::shared_ptr<Mesh> shown;
    int level = -1;
    float last = -1.f;
};

std::vector<Record> Records() {
    std::vector<Record> out(Count);
    auto a = SmallMesh(), b = SmallMesh(), c = SmallMesh();
    for (int i = 0; i < Count; ++i) {
        out[static_cast<size_t>(i)].position = GroupPosition(i);
        out[static_cast<size_t>(i)].meshes = {a, b, c};
    }
    return out;
}

void PlainSwitch(std::vector<Record>& records, const Vector3& camera) {
    for (Record& r : records) {
        const float d = Vector3::Distance(r.position, camera);
        if (d == r.last) continue;
        int level = 0;
        for (int k = 2; k >= 1; --k)
            if (r.distances[static_cast<size_t>(k)] <= d) {
                level = k;
                break;
            }
        if (level != r.level) {
            r.shown = r.meshes[static_cast<size_t>(level)];
            r.level = level;
        }
        r.last = d;
    }
}

void BM_LodFrameEveryLevelChanges(benchmark::State& state) {
    Scene s = Build();
    auto records = Records();
    bool near = true;
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        near = !near;
        const Vector3 at{0.f, 0.f, near ? Near : Far};
        s.camera->transform()->setPosition(at);
        auto t0 = Clock::now();
        Runtime::Step(0.016f);
        auto t1 = Clock::now();
        PlainSwitch(records, at);
        auto t2 = Clock::now();
        engineTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
    }
    if (s.groups[0]->CurrentLevel() != (near ? 0 : 2)) state.SkipWithError("the groups did not switch");
    state.counters["ratio"] = engineTime / plainTime;
    Runtime::Reset();
}
BENCHMARK(BM_LodFrameEveryLevelChanges)->Unit(benchmark::kMicrosecond);

void BM_LodFrameCameraStill(benchmark::State& state) {
    Scene s = Build();
    auto records = Records();
    s.camera->transform()->setPosition({0.f, 0.f, Far});
    Runtime::Step(0.016f);
    const Vector3 at = s.camera->transform()->position();
    float sink = 0;
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Runtime::Step(0.016f);
        auto t1 = Clock::now();
        for (const Record& r : records) sink += Vector3::Distance(r.position, at);
        auto t2 = Clock::now();
        engineTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["ratio"] = engineTime / plainTime;
    Runtime::Reset();
}
BENCHMARK(BM_LodFrameCameraStill)->Unit(benchmark::kMicrosecond);

void BM_ActivatorMarkingPass(benchmark::State& state) {
    Scene s = Build();
    auto records = Records();
    // Every group is inside its radius and active: the pass marks nothing, as in a still scene.
    const Vector3 here = s.activator->transform()->position();
    int marked = 0;
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.activator->MarkGroups();
        auto t1 = Clock::now();
        for (const Record& r : records) marked += Vector3::Distance(here, r.position) > 280.f;
        auto t2 = Clock::now();
        engineTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
    }
    benchmark::DoNotOptimize(marked);
    if (s.activator->States().size() != static_cast<size_t>(Count))
        state.SkipWithError("the activator holds no states");
    state.counters["ratio"] = engineTime / plainTime;
    Runtime::Reset();
}
BENCHMARK(BM_ActivatorMarkingPass)->Unit(benchmark::kMicrosecond);

} // namespace
