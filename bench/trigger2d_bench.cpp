// The 2D trigger pass the arcade shooter leans on: 1,000 kinematic box triggers moved every step,
// about one in ten overlapping another, stepped through the components (pairs, the diff against the
// last step, one receiver each), against a raw loop that moves the same Box2D bodies and finds the
// same pairs with QueryAABB and b2TestOverlap, in the same run. Reports `ratio` = stand-in / raw.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/runtime/Runtime.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int BoxCount = 1000;
constexpr int StepCount = 200;
constexpr float Dt = 0.02f;
constexpr float Field = 200.f; // 1,000 unit boxes here: about one in ten overlaps a neighbour
constexpr float Size = 1.f;

struct EnterCounter final : MonoBehaviour, ITriggerReceiver2D {
    static inline int enters = 0; // outlives resets: a benchmark counter, read in the same run
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

struct Start {
    float x, y, vx, vy;
};

std::vector<Start> Starts() {
    Random::InitState(5);
    std::vector<Start> starts;
    for (int i = 0; i < BoxCount; ++i)
        starts.push_back(
            {Random::Range(0.f, Field), Random::Range(0.f, Field), Random::Range(-2.f, 2.f), Random::Range(-2.f, 2.f)});
    return starts;
}

// Where box i stands at step k: a straight line folded back into the field.
float Fold(float v) {
    v = std::fmod(v, 2 * Field);
    if (v < 0) v += 2 * Field;
    return v > Field ? 2 * Field - v : v;
}

struct RawQuery final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

void BM_TriggerPass(benchmark::State& state) {
    const std::vector<Start> starts = Starts();
    double standIn = 0, raw = 0;
    size_t rawPairs = 0;
    for (auto _ : state) {
        Runtime::Reset();
        Physics2D::gravity = {0, 0};
        std::vector<Transform*> moved;
        for (const Start& s : starts) {
            auto* go = GameObject::Create("Box");
            go->transform()->setPosition({s.x, s.y, 0});
            go->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
            auto* box = go->AddComponent<BoxCollider2D>();
            box->isTrigger = true;
            box->setSize({Size, Size});
            go->AddComponent<EnterCounter>();
            moved.push_back(go->transform());
        }
        EnterCounter::enters = 0;
        physics2d::PhysicsWorld2D::Step(Dt); // the bodies made; not timed
        auto t0 = Clock::now();
        for (int k = 1; k <= StepCount; ++k) {
            for (size_t i = 0; i < starts.size(); ++i) {
                const Start& s = starts[i];
                moved[i]->setPosition({Fold(s.x + s.vx * Dt * k), Fold(s.y + s.vy * Dt * k), 0});
            }
            physics2d::PhysicsWorld2D::Step(Dt);
        }
        auto t1 = Clock::now();

        b2World world(b2Vec2(0, 0));
        std::vector<b2Body*> bodies;
        for (const Start& s : starts) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(s.x, s.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(Size / 2, Size / 2);
            b2FixtureDef f;
            f.shape = &shape;
            f.isSensor = true;
            body->CreateFixture(&f);
            bodies.push_back(body);
        }
        RawQuery query;
        std::vector<std::pair<b2Fixture*, b2Fixture*>> pairs;
        auto t2 = Clock::now();
        for (int k = 1; k <= StepCount; ++k) {
            for (size_t i = 0; i < starts.size(); ++i) {
                const Start& s = starts[i];
                bodies[i]->SetTransform(b2Vec2(Fold(s.x + s.vx * Dt * k), Fold(s.y + s.vy * Dt * k)), 0.f);
            }
            pairs.clear();
            for (b2Body* body : bodies) {
                b2Fixture* fc = body->GetFixtureList();
                b2AABB box;
                fc->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                query.found.clear();
                world.QueryAABB(&query, box);
                for (b2Fixture* fd : query.found) {
                    if (fd == fc || fd < fc) continue;
                    if (b2TestOverlap(fc->GetShape(), 0, fd->GetShape(), 0, body->GetTransform(),
                                      fd->GetBody()->GetTransform()))
                        pairs.emplace_back(fc, fd);
                }
            }
            rawPairs += pairs.size();
        }
        auto t3 = Clock::now();
        standIn += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = standIn / raw;
    state.counters["enters"] = EnterCounter::enters;
    state.counters["pairs_per_step"] = static_cast<double>(rawPairs) / (StepCount * state.iterations());
    Runtime::Reset();
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMillisecond);

} // namespace
