// The 2D point query the tracing boards run every pressed frame: Physics2D::Raycast with a zero
// direction over 1,000 box and circle colliders, against Box2D's own QueryAABB with
// b2Fixture::TestPoint on the same world, in the same run. Reports `ratio` = stand-in / raw Box2D.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/runtime/Runtime.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ColliderCount = 1000;
constexpr int QueryCount = 10000;
constexpr float Field = 100.f;

// What a Box2D user writes for "the fixture under this point".
struct RawPointQuery final : b2QueryCallback {
    b2Vec2 point;
    b2Fixture* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->TestPoint(point)) return true;
        found = fixture;
        return false;
    }
};

void BM_PointQuery(benchmark::State& state) {
    Runtime::Reset();
    Random::InitState(7);
    for (int i = 0; i < ColliderCount; ++i) {
        auto* go = GameObject::Create("Collider");
        go->transform()->setPosition({Random::Range(0.f, Field), Random::Range(0.f, Field), Random::Range(-1.f, 1.f)});
        if (i % 2 == 0)
            go->AddComponent<BoxCollider2D>()->setSize({Random::Range(0.5f, 3.f), Random::Range(0.5f, 3.f)});
        else go->AddComponent<CircleCollider2D>()->setRadius(Random::Range(0.25f, 1.5f));
    }
    std::vector<Vector2> points;
    points.reserve(QueryCount);
    for (int i = 0; i < QueryCount; ++i) points.emplace_back(Random::Range(0.f, Field), Random::Range(0.f, Field));
    b2World& world = physics2d::PhysicsWorld2D::World();
    Physics2D::Raycast({0, 0}, Vector2::zero()); // the first query syncs the new colliders

    double standIn = 0, raw = 0;
    int hits = 0, rawHits = 0;
    for (auto _ : state) {
        hits = rawHits = 0;
        auto t0 = Clock::now();
        for (const Vector2& p : points) hits += static_cast<bool>(Physics2D::Raycast(p, Vector2::zero()));
        auto t1 = Clock::now();
        for (const Vector2& p : points) {
            RawPointQuery query;
            query.point.Set(p.x, p.y);
            b2AABB box;
            box.lowerBound = query.point;
            box.upperBound = query.point;
            world.QueryAABB(&query, box);
            rawHits += query.found != nullptr;
        }
        auto t2 = Clock::now();
        standIn += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = standIn / raw;
    state.counters["hits"] = hits;
    state.counters["raw_hits"] = rawHits;
    Runtime::Reset();
}
BENCHMARK(BM_PointQuery)->Unit(benchmark::kMillisecond);

} // namespace
