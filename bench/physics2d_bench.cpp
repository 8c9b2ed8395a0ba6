// The 2D point query the tracing boards run every pressed frame: Physics2D::Raycast with a zero
// direction over 1,000 box and circle colliders, against Box2D's own QueryAABB with
// b2Fixture::TestPoint on the same world, in the same run. Reports `ratio` = stand-in / raw Box2D.
// And 1,000 bouncing circles in a walled arena stepped through the components (transform sync,
// write-back, collision messages) against a raw b2World of the same bodies; goal: ratio within 1.3.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/runtime/Runtime.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Two benchmarks, each timing the engine's components and plain Box2D on identical input. The
// point query runs both sides against the one world the components fill, while the circle scene is
// built twice, once as components and once as raw bodies, from a shared list of starts. Fixed
// seeds make the input repeatable, and clock readings bracket only the queries or steps, so
// building a scene stays out of the ratio. The engine's runtime is process-wide state, so each
// benchmark resets it before building and again at its end.
constexpr int ColliderCount = 1000;
constexpr int QueryCount = 10000;
constexpr float Field = 100.f;

// What a Box2D user writes for "the fixture under this point".
struct RawPointQuery final : b2QueryCallback {
    // Must be set before the query starts, since the callback tests against it.
    b2Vec2 point;
    b2Fixture* found = nullptr;
    // Box2D reports fixtures whose enlarged bounding box overlaps the query box, so the exact
    // shape test is still needed. Returning true carries the search on and false ends it at the
    // first real hit.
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
        // Even indices become boxes and odd ones circles, 500 of each. Radii of 0.25 to 1.5 give
        // diameters of 0.5 to 3, the same range as the box sides.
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
        // Cleared on each iteration, so the reported counts describe one pass over the 10,000
        // points however many iterations run.
        hits = rawHits = 0;
        auto t0 = Clock::now();
        for (const Vector2& p : points) hits += static_cast<bool>(Physics2D::Raycast(p, Vector2::zero()));
        auto t1 = Clock::now();
        for (const Vector2& p : points) {
            RawPointQuery query;
            query.point.Set(p.x, p.y);
            // A box of zero size at the point, so the tree search yields only fixtures whose
            // bounds contain it.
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
    // The two hit counts show whether both sides found a collider at equally many points; the
    // ratio means little if they differ.
    state.counters["hits"] = hits;
    state.counters["raw_hits"] = rawHits;
    Runtime::Reset();
}
// The time the library prints covers both sides together; the comparison is in the counters.
BENCHMARK(BM_PointQuery)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

constexpr int CircleCount = 1000;
// 200 steps of 0.02 s simulate 4 seconds per iteration.
constexpr int StepCount = 200;
constexpr float Arena = 60.f;
constexpr float Dt = 0.02f;

struct HitCounter final : MonoBehaviour, ICollisionReceiver2D {
    static inline int hits = 0; // outlives resets: a benchmark counter, read in the same run
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

struct CircleStart {
    float x, y, vx, vy;
};

// Centres keep 1 unit from the walls, so a circle of radius 0.3 starts with a gap of at least 0.7.
// Nothing keeps circles from overlapping each other at the start.
std::vector<CircleStart> Starts() {
    Random::InitState(11);
    std::vector<CircleStart> starts;
    for (int i = 0; i < CircleCount; ++i)
        starts.push_back({Random::Range(1.f, Arena - 1.f), Random::Range(1.f, Arena - 1.f), Random::Range(-5.f, 5.f),
                          Random::Range(-5.f, 5.f)});
    return starts;
}

// Four static bodies (Box2D's default type), each 1 thick, with inner faces at 0 and 60: the lower
// wall is centred at -0.5 with half height 0.5, so its top is at 0. The half length of 31 runs
// from -1 to 61, which closes the corners.
void RawWalls(b2World& world) {
    const float half = Arena / 2;
    const b2Vec2 centres[] = {{half, -0.5f}, {half, Arena + 0.5f}, {-0.5f, half}, {Arena + 0.5f, half}};
    const b2Vec2 sizes[] = {{half + 1, 0.5f}, {half + 1, 0.5f}, {0.5f, half + 1}, {0.5f, half + 1}};
    for (int i = 0; i < 4; ++i) {
        b2BodyDef def;
        def.position = centres[i];
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half sizes, while the component walls are given full ones: 31 by 0.5 here
        // matches 62 by 1 there. Change both together.
        shape.SetAsBox(sizes[i].x, sizes[i].y);
        b2FixtureDef f;
        f.shape = &shape;
        f.restitution = 1.f;
        f.friction = 0.f;
        body->CreateFixture(&f);
    }
}

void BM_BouncingCircles(benchmark::State& state) {
    const std::vector<CircleStart> starts = Starts();
    double standIn = 0, raw = 0;
    for (auto _ : state) {
        Runtime::Reset();
        // Set again after every reset, to match the zero gravity given to the raw world.
        Physics2D::gravity = {0, 0};
        auto material = std::make_shared<PhysicsMaterial2D>();
        material->bounciness = 1.f;
        material->friction = 0.f;
        const float half = Arena / 2;
        const Vector3 centres[] = {
            {half, -0.5f, 0}, {half, Arena + 0.5f, 0}, {-0.5f, half, 0}, {Arena + 0.5f, half, 0}};
        const Vector2 sizes[] = {{Arena + 2, 1}, {Arena + 2, 1}, {1, Arena + 2}, {1, Arena + 2}};
        for (int i = 0; i < 4; ++i) {
            auto* wall = GameObject::Create("Wall");
            wall->transform()->setPosition(centres[i]);
            auto* box = wall->AddComponent<BoxCollider2D>();
            box->setSize(sizes[i]);
            box->setSharedMaterial(material);
        }
        for (const CircleStart& s : starts) {
            auto* go = GameObject::Create("Circle");
            go->transform()->setPosition({s.x, s.y, 0});
            auto* rb = go->AddComponent<Rigidbody2D>();
            auto* c = go->AddComponent<CircleCollider2D>();
            c->setRadius(0.3f);
            c->setSharedMaterial(material);
            rb->setVelocity({s.vx, s.vy});
            go->AddComponent<HitCounter>();
        }
        // Cleared after the scene is built, so the reported count is that of the last iteration
        // alone.
        HitCounter::hits = 0;
        // No warm-up step comes first, so whatever the first step does for the new components is
        // part of the measured time.
        auto t0 = Clock::now();
        for (int i = 0; i < StepCount; ++i) physics2d::PhysicsWorld2D::Step(Dt);
        auto t1 = Clock::now();

        b2World world(b2Vec2(0, 0));
        RawWalls(world);
        for (const CircleStart& s : starts) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.linearVelocity.Set(s.vx, s.vy);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = 0.3f;
            b2FixtureDef f;
            f.shape = &shape;
            f.density = 1.f;
            f.restitution = 1.f;
            f.friction = 0.f;
            body->CreateFixture(&f);
            b2MassData mass; // the component's mass of 1, its inertia from the shape
            body->GetMassData(&mass);
            // The inertia must be divided before the mass is overwritten. Density 1 gives a mass
            // of about 0.283 and an inertia of about 0.0127; dividing gives 0.045, the inertia of
            // a disc of mass 1 and radius 0.3. With the lines swapped it would stay at 0.0127.
            mass.I /= mass.mass;
            mass.mass = 1.f;
            body->SetMassData(&mass);
        }
        auto t2 = Clock::now();
        // The iteration counts come from the component world, so both solvers do the same work per
        // step.
        for (int i = 0; i < StepCount; ++i)
            world.Step(Dt, physics2d::PhysicsWorld2D::VelocityIterations,
                       physics2d::PhysicsWorld2D::PositionIterations);
        auto t3 = Clock::now();
        standIn += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = standIn / raw;
    state.counters["enters"] = HitCounter::hits;
    Runtime::Reset();
}
BENCHMARK(BM_BouncingCircles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
