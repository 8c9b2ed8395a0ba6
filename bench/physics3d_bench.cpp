// 1,000 dynamic spheres bouncing under gravity in a closed box with 20 static boxes inside, stepped
// through the components (the colliders and bodies mirrored into Bullet, write-back, trigger pass,
// collision messages to a receiver on every sphere) against a raw btDiscreteDynamicsWorld of the
// same bodies and solver settings, in the same run. Reports `ratio` = components / raw Bullet;
// goal: within 1.3.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBodyWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Builds one scene from seeded lists of boxes and balls, first directly in Bullet and then as
// components, and times only the 200 steps of each. RawSeconds owns everything on the Bullet side
// and returns its stepping time, leaving its contact and activity counts in an argument and a
// global. The component side lives in the process-wide runtime, which is reset before every build
// and once at the end. Manifold and awake counts are taken from both worlds after the clock stops,
// to show whether the two simulations carried a similar load.
constexpr int SphereCount = 1000;
constexpr int ObstacleCount = 20;
constexpr int StepCount = 200;
constexpr float Room = 40.f;
constexpr float Radius = 0.3f;
constexpr float Dt = 0.02f;

struct HitCounter final : MonoBehaviour, ICollisionReceiver {
    static inline int hits = 0; // outlives resets: a benchmark counter, read in the same run
    void OnCollisionEnter(const Collision&) override { ++hits; }
};

// The size is the full extent, as the box component takes it; the raw side halves it for Bullet.
struct Box {
    Vector3 centre, size;
};
struct Ball {
    Vector3 position, velocity;
};

// The six walls of the room, then the obstacles.
std::vector<Box> Boxes() {
    // The walls are 1 thick with inner faces at 0 and 40, and at 42 wide they reach from -1 to 41,
    // so they overlap at the edges and leave no gap.
    const float h = Room / 2;
    std::vector<Box> boxes = {{{h, -0.5f, h}, {Room + 2, 1, Room + 2}}, {{h, Room + 0.5f, h}, {Room + 2, 1, Room + 2}},
                              {{-0.5f, h, h}, {1, Room + 2, Room + 2}}, {{Room + 0.5f, h, h}, {1, Room + 2, Room + 2}},
                              {{h, h, -0.5f}, {Room + 2, Room + 2, 1}}, {{h, h, Room + 0.5f}, {Room + 2, Room + 2, 1}}};
    Random::InitState(5);
    // Horizontal centres start at 4 and half widths go up to 2, so at least 2 units stay free
    // beside each wall. The highest possible top is 10 + 1.5 = 11.5.
    for (int i = 0; i < ObstacleCount; ++i)
        boxes.push_back({{Random::Range(4.f, Room - 4.f), Random::Range(1.f, 10.f), Random::Range(4.f, Room - 4.f)},
                         {Random::Range(1.f, 4.f), Random::Range(0.5f, 3.f), Random::Range(1.f, 4.f)}});
    return boxes;
}

// The lowest centre is at 12, so with radius 0.3 a ball's underside is at 11.7 or higher, above
// the tallest possible obstacle at 11.5. Raising the obstacles or lowering this bound could start
// balls inside them. Balls may still overlap each other.
std::vector<Ball> Balls() {
    Random::InitState(11);
    std::vector<Ball> balls;
    for (int i = 0; i < SphereCount; ++i)
        balls.push_back(
            {{Random::Range(1.f, Room - 1.f), Random::Range(12.f, Room - 1.f), Random::Range(1.f, Room - 1.f)},
             {Random::Range(-5.f, 5.f), Random::Range(-5.f, 5.f), Random::Range(-5.f, 5.f)}});
    return balls;
}

// The balls have a motion threshold for continuous collision, for which stock Bullet would also
// create predictive contacts in each step; that extra work would skew the comparison.
class RawWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // As the component world: the swept integration without predictive contacts.
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

// Overwritten in each iteration, so the counters report the state at the end of the last one.
int awakeRaw = 0, awakeOurs = 0, oursManifolds = 0;

// Each call builds a fresh world, so no contacts or sleeping bodies carry over between iterations.
// The configuration, dispatcher, broadphase and solver are declared before the world because it
// keeps pointers to them and must be destroyed first.
double RawSeconds(const std::vector<Box>& boxes, const std::vector<Ball>& balls, int& touching) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RawWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_restitutionVelocityThreshold = physics::RigidBodyWorld::BounceThreshold;
    // Bullet's default is -0.04, which leaves shallow overlaps to the ordinary solver. With 0,
    // overlaps of any depth go through the split impulse, which separates bodies without adding to
    // their velocity.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.f;
    // Bounds are refreshed only for active objects, which skips the static boxes and sleeping
    // balls.
    world.setForceUpdateAllAabbs(false);
    // Bullet does not own shapes or bodies, so these vectors keep them alive while the world
    // steps.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Box& b : boxes) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
        // Mass 0 makes the body static. With no motion state, the start transform set below places
        // it.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(b.centre.x, b.centre.y, b.centre.z));
        // Bullet multiplies the two bodies' values, so 1 on both sides keeps a full bounce and 0
        // friction removes all friction.
        info.m_restitution = 1.f;
        info.m_friction = 0.f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // One shape serves all the balls. A solid sphere of mass 1 has an inertia of 0.4 * 0.3 * 0.3 =
    // 0.036 on each axis.
    btSphereShape sphere(Radius);
    btVector3 inertia;
    sphere.calculateLocalInertia(1.f, inertia);
    for (const Ball& b : balls) {
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &sphere, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
        info.m_restitution = 1.f;
        info.m_friction = 0.f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        body.setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
        // A ball is swept only if it moves more than 0.15 in a step: at 10 units per second it
        // covers 0.2 and is swept, at 5 it covers 0.1 and is not. The swept sphere, 0.27, is
        // slightly smaller than the ball.
        body.setCcdMotionThreshold(Radius * 0.5f);
        body.setCcdSweptSphereRadius(Radius * 0.9f);
        world.addRigidBody(&body);
    }
    auto t0 = Clock::now();
    // With zero substeps allowed, Bullet advances by exactly Dt in one step, with no accumulated
    // time or interpolation.
    for (int i = 0; i < StepCount; ++i) world.stepSimulation(Dt, 0, Dt);
    auto t1 = Clock::now();
    // Counts contact manifolds, which may include close pairs that have no contact point.
    touching = dispatcher.getNumManifolds();
    awakeRaw = 0;
    for (auto& body : bodies) awakeRaw += body->isActive() && !body->isStaticObject();
    // The bodies are destroyed before the world, as they were declared after it, so they must be
    // taken out first or the world's destructor would follow dangling pointers.
    for (auto& body : bodies) world.removeRigidBody(body.get());
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_BouncingSpheres(benchmark::State& state) {
    const std::vector<Box> boxes = Boxes();
    const std::vector<Ball> balls = Balls();
    double standIn = 0, raw = 0;
    int rawTouching = 0;
    for (auto _ : state) {
        raw += RawSeconds(boxes, balls, rawTouching);
        Runtime::Reset();
        // StepFixed takes no time argument, so the step length is set here, after the reset, to
        // match the raw side.
        Time::setFixedDeltaTime(Dt);
        auto material = std::make_shared<PhysicMaterial>("bouncy");
        material->bounciness = 1.f;
        material->dynamicFriction = material->staticFriction = 0.f;
        for (const Box& b : boxes) {
            auto* go = GameObject::Create("Box");
            go->transform()->setPosition(b.centre);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = b.size;
            box->sharedMaterial = material;
        }
        for (const Ball& b : balls) {
            auto* go = GameObject::Create("Sphere");
            go->transform()->setPosition(b.position);
            auto* c = go->AddComponent<SphereCollider>();
            c->radius = Radius;
            c->sharedMaterial = material;
            go->AddComponent<Rigidbody>()->velocity = b.velocity;
            go->AddComponent<HitCounter>();
        }
        HitCounter::hits = 0;
        auto t0 = Clock::now();
        for (int i = 0; i < StepCount; ++i) physics::PhysicsWorld::StepFixed();
        auto t1 = Clock::now();
        standIn += std::chrono::duration<double>(t1 - t0).count();
        btDiscreteDynamicsWorld* w = physics::RigidBodyWorld::Existing();
        oursManifolds = w->getDispatcher()->getNumManifolds();
        awakeOurs = 0;
        // Applies the same rule as the raw count, active and not static, so the two awake figures
        // can be compared.
        for (int i = 0; i < w->getNumCollisionObjects(); ++i)
            awakeOurs +=
                w->getCollisionObjectArray()[i]->isActive() && !w->getCollisionObjectArray()[i]->isStaticObject();
    }
    state.counters["ratio"] = standIn / raw;
    // This and the counts below come from the last iteration, while the ratio covers all of them.
    state.counters["enters"] = HitCounter::hits;
    state.counters["raw_manifolds"] = rawTouching;
    state.counters["manifolds"] = oursManifolds;
    state.counters["awake"] = awakeOurs;
    state.counters["raw_awake"] = awakeRaw;
    Runtime::Reset();
}
BENCHMARK(BM_BouncingSpheres)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
