// Rigid bodies on the Bullet world: bounces by material, continuous collision for small fast bodies,
// colliders moved by code, constraints, and what the collision messages carry.
#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace lh::test {
namespace {

using engine::PhysicMaterial;
using engine::PhysicMaterialCombine;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

// The tests turn step counts into time with this value: 50 steps make one second, and a body at
// speed 10 covers 0.2 units in each.
constexpr float kStep = 0.02f;

// Notes every message and, when asked, turns the body round on the first contact.
class Ear : public engine::MonoBehaviour, public engine::ICollisionReceiver {
public:
    Vector3 turnTo{0, 0, 0};
    bool turn = false;
    engine::Collision last;
    int enters = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
        ++enters;
        // Kept by copy so that a test can read the contact data after the step has ended.
        last = c;
        EventLog::Add(gameObject()->name() + ":enter:" + (c.gameObject() ? c.gameObject()->name() : "?"));
        // Written from inside the message, so it replaces whatever velocity the body had when the
        // handler was called.
        if (turn) GetComponent<Rigidbody>()->velocity = turnTo;
    }
};

// Maximum and Minimum let this material prevail over a partner that merely averages: the bounce
// becomes max(1, other) and the friction min(0, other), so the partner's own values hardly matter.
std::shared_ptr<PhysicMaterial> Bouncy() {
    auto m = std::make_shared<PhysicMaterial>("bouncy");
    m->bounciness = 1.f;
    m->dynamicFriction = m->staticFriction = 0.f;
    m->bounceCombine = PhysicMaterialCombine::Maximum;
    m->frictionCombine = PhysicMaterialCombine::Minimum;
    return m;
}

class RigidBodies : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The frame time passed by Steps equals this fixed step, which keeps one frame to one
        // physics step and makes the counts below exact.
        engine::Time::setFixedDeltaTime(kStep);
    }
    void Steps(int n) { Step(n, kStep); }

    // Gravity is off, so until something touches the ball its path is simply velocity times time,
    // which the distances in the tests rely on.
    static Rigidbody* Ball(const std::string& name, Vector3 pos, float radius, Vector3 velocity) {
        auto* c = Sphere(name, pos, radius);
        auto* body = c->gameObject()->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->velocity = velocity;
        return body;
    }
};

TEST_F(RigidBodies, MaterialsDecideTheBounceAndSlowHitsDoNotBounce) {
    struct Case {
        float speed;
        bool bouncy;
        float after; // x velocity once away from the wall
    };
    // The wall's near face is at 2.75, so the ball touches it with its centre at 2.5. That takes
    // about 13 steps at speed 10 and about 84 at 1.5, both well inside the 150. The slow case uses
    // the same full bounciness yet must end at rest, which places the bounce threshold above 1.5.
    for (const Case& k : {Case{10.f, true, -10.f}, Case{1.5f, true, 0.f}, Case{10.f, false, 0.f}}) {
        SCOPED_TRACE(k.speed);
        auto* wall = Box("Wall", {3.f, 0.f, 0.f}, {0.5f, 4.f, 4.f});
        auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {k.speed, 0.f, 0.f});
        if (k.bouncy) ball->GetComponent<engine::Collider>()->sharedMaterial = Bouncy();
        Steps(150);
        EXPECT_NEAR(ball->velocity.x, k.after, 0.05f);
        EXPECT_NEAR(ball->velocity.y, 0.f, 1e-3f);
        // Both go at once, since the next case builds its wall and ball in the same places.
        engine::Object::DestroyImmediate(wall->gameObject());
        engine::Object::DestroyImmediate(ball->gameObject());
    }
}

TEST_F(RigidBodies, CombineModesFollowTheEnginesPriority) {
    using M = PhysicMaterialCombine;
    // Equal modes apply directly: (0.2 + 0.6) / 2 = 0.4. The following lines mix modes, and the
    // stronger one decides, in rising order Average, Minimum, Multiply, Maximum.
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, M::Average, 0.6f, M::Average), 0.4f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, M::Average, 0.6f, M::Minimum), 0.2f);
    // Multiply wins here with 0.5 * 0.6 = 0.3; Minimum would have given 0.5.
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.5f, M::Minimum, 0.6f, M::Multiply), 0.3f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, M::Maximum, 0.6f, M::Multiply), 0.6f);
}

TEST_F(RigidBodies, ASmallFastBallDoesNotPassAThinPaddle) {
    auto* paddle = Box("Paddle", {1.f, 0.f, 0.f}, {0.2f, 2.f, 2.f});
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.05f, {10.f, 0.f, 0.f});
    auto* ear = ball->gameObject()->AddComponent<Ear>();
    float furthest = 0.f;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        // The largest x is tracked because the final position alone would not show a ball that
        // went in too deep and came back.
        furthest = std::max(furthest, ball->transform()->position().x);
    }
    // The ball advances 0.2 per step, so without a swept test its centre would land on 1.0, the
    // middle of the paddle. The limit is 0.97, while a clean stop at the near face leaves the
    // centre at 0.85.
    EXPECT_LT(furthest, 0.9f + 0.05f + 0.02f);
    EXPECT_EQ(ear->enters, 1);
    EXPECT_EQ(ear->last.collider(), paddle);
}

TEST_F(RigidBodies, AColliderMovedByItsTransformHitsAStillBall) {
    auto* paddle = Box("Paddle", {-2.f, 0.f, 0.f}, {0.2f, 2.f, 2.f});
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {0.f, 0.f, 0.f});
    auto* ear = ball->gameObject()->AddComponent<Ear>();
    // The gap between the paddle's face at -1.9 and the ball's edge at -0.25 is 1.65, so contact
    // is due after about 17 moves of 0.1. The loop ends at the first enter, leaving the paddle
    // where it hit.
    for (int i = 0; i < 40 && ear->enters == 0; ++i) {
        paddle->transform()->setPosition(paddle->transform()->position() + Vector3(0.1f, 0.f, 0.f));
        Steps(1);
    }
    ASSERT_EQ(ear->enters, 1);
    EXPECT_EQ(ear->last.gameObject(), paddle->gameObject());
    Steps(5);
    EXPECT_GT(ball->transform()->position().x, 0.f); // pushed out of the way
}

TEST_F(RigidBodies, AHandlerThatSetsTheVelocityDecidesTheNextStep) {
    Box("Wall", {2.f, 0.f, 0.f}, {0.5f, 4.f, 4.f});
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {10.f, 0.f, 0.f});
    auto* ear = ball->gameObject()->AddComponent<Ear>();
    ear->turn = true;
    ear->turnTo = {-10.f, 0.f, 0.f};
    StepUntil([&] { return ear->enters > 0; }, 100, kStep);
    // Read after the handler has run, so the next step shows the new velocity alone: 10 * 0.02 =
    // 0.2 back.
    const float x = ball->transform()->position().x;
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, x - 10.f * kStep, 0.01f); // less the overlap it left
    EXPECT_NEAR(ball->velocity.x, -10.f, 1e-3f);
}

TEST_F(RigidBodies, TheMessageTellsBothSidesWhoWhereAndHowFast) {
    auto* wall = Box("Wall", {2.f, 0.f, 0.f}, {0.5f, 4.f, 4.f});
    auto* wallEar = wall->gameObject()->AddComponent<Ear>();
    wallEar->setEnabled(false); // disabled behaviours hear it too
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {10.f, 0.f, 0.f});
    auto* ear = ball->gameObject()->AddComponent<Ear>();
    StepUntil([&] { return ear->enters > 0; }, 100, kStep);
    // The wall came first, so it is side a and hears first.
    EXPECT_EQ(EventLog::Joined(), "Wall:enter:Ball Ball:enter:Wall");
    const engine::Collision& c = ear->last;
    EXPECT_EQ(c.collider(), wall);
    EXPECT_EQ(c.rigidbody(), nullptr);
    EXPECT_EQ(c.transform(), wall->transform());
    // Relative velocity is the other side's minus the receiver's own, as it was before the hit: 0
    // - 10 for the ball, and 10 - 0 for the wall below.
    EXPECT_NEAR(c.relativeVelocity.x, -10.f, 1e-3f);
    ASSERT_GE(c.contactCount(), 1);
    // The normal points from the other object towards the receiver, so the two sides see opposite
    // signs.
    EXPECT_NEAR(c.GetContact(0).normal.x, -1.f, 1e-3f);
    // The wall's near face: 2 - 0.25 = 1.75.
    EXPECT_NEAR(c.GetContact(0).point.x, 1.75f, 0.03f);
    EXPECT_EQ(c.GetContact(0).thisCollider.get(), ball->GetComponent<engine::Collider>());
    const engine::Collision& w = wallEar->last;
    EXPECT_EQ(w.rigidbody(), ball);
    EXPECT_EQ(w.transform(), ball->transform());
    EXPECT_NEAR(w.relativeVelocity.x, 10.f, 1e-3f);
    ASSERT_GE(w.contactCount(), 1);
    EXPECT_NEAR(w.GetContact(0).normal.x, 1.f, 1e-3f);
}

TEST_F(RigidBodies, FrozenAxesStayPut) {
    // Turned by 40 degrees, the wall would mirror a free ball mostly sideways: of the speed 10,
    // about 1.7 would go back along x and 9.8 along z. Only the frozen axis keeps z at exactly 0.
    Box("Ramp", {2.f, 0.f, 0.f}, {0.5f, 4.f, 4.f})->transform()->setRotation(engine::Quaternion::Euler(0, 40.f, 0));
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {10.f, 0.f, 0.f});
    ball->GetComponent<engine::Collider>()->sharedMaterial = Bouncy();
    ball->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
    Steps(60);
    EXPECT_LT(ball->velocity.x, 0.f);
    EXPECT_FLOAT_EQ(ball->transform()->position().z, 0.f);
    EXPECT_TRUE(ball->freezeRotation());
}

TEST_F(RigidBodies, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
    auto* pusher = Box("Pusher", {-1.f, 0.f, 0.f}, {0.5f, 1.f, 1.f});
    auto* body = pusher->gameObject()->AddComponent<Rigidbody>();
    body->isKinematic = true;
    auto* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.25f, {0.f, 0.f, 0.f});
    for (int i = 1; i <= 30; ++i) {
        // Each target is computed from the start rather than from the current position, so errors
        // do not add up; the last one is -1 + 0.05 * 30 = 0.5.
        body->MovePosition({-1.f + 0.05f * static_cast<float>(i), 0.f, 0.f});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at 0.75, so a ball that was really pushed has its centre near
    // 1.0; the limit leaves room for some overlap.
    EXPECT_GT(ball->transform()->position().x, 0.7f);
}

TEST_F(RigidBodies, ABodyWithoutCollidersFallsAndOneUnderGravityLandsOnTheFloor) {
    // It starts above the floor's area but has no collider, so nothing can stop it.
    auto* go = engine::GameObject::Create("Loose");
    auto* loose = go->AddComponent<Rigidbody>();
    Box("Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    auto* ball = Sphere("Ball", {2.f, 1.f, 0.f}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_LT(go->transform()->position().y, -10.f);
    EXPECT_LT(loose->velocity.y, -10.f);
    // The floor's top is at y 0, so the ball rests with its centre one radius above it.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

// Statics moved while no body is about (their broadphase boxes wait) still catch the first body;
// one destroyed meanwhile leaves nothing behind.
TEST_F(RigidBodies, StaticsMovedBeforeAnyBodyStillCatchIt) {
    auto* floor = Box("Floor", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f});
    auto* gone = Box("Gone", {0.f, -3.f, 0.f}, {1.f, 1.f, 1.f});
    for (int i = 1; i <= 10; ++i) {
        // The floor finishes at x 20, spanning 18 to 22. Its starting span of -2 to 2 would miss
        // the ball dropped at 20, so a stale box would let the ball fall through.
        floor->transform()->setPosition({2.f * static_cast<float>(i), -0.5f, 0.f});
        gone->transform()->setPosition({0.f, -3.f, static_cast<float>(i)});
        Steps(1);
    }
    // Destroyed after its moves but before any body exists, while its box update may still be
    // pending; the step that follows must cope with that.
    engine::Object::DestroyImmediate(gone->gameObject());
    Steps(1);
    auto* ball = Sphere("Ball", {20.f, 1.f, 0.f}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

} // namespace
} // namespace lh::test
