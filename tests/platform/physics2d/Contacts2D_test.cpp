// 2D collision and trigger messages: who gets them, what they carry, and what a destroying handler
// leaves out; bounciness, drag and MovePosition on the bodies.
#include <box2d/box2d.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

struct Recorder : MonoBehaviour, ICollisionReceiver2D, ITriggerReceiver2D {
    std::vector<std::string> log;
    std::vector<Vector2> relative;
    std::vector<ContactPoint2D> points;
    bool destroyOtherOnEnter = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back("enter " + c.gameObject()->name());
        relative.push_back(c.relativeVelocity());
        if (c.contactCount() > 0) points.push_back(c.GetContact(0));
        if (destroyOtherOnEnter) Object::DestroyImmediate(c.gameObject());
    }
    void OnCollisionStay2D(const Collision2D& c) override { log.push_back("stay " + c.gameObject()->name()); }
    void OnCollisionExit2D(const Collision2D& c) override {
        log.push_back("exit " + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
    }
    void OnTriggerEnter2D(Collider2D* other) override { log.push_back("tenter " + other->gameObject()->name()); }
    void OnTriggerExit2D(Collider2D* other) override {
        log.push_back("texit " + (other ? other->gameObject()->name() : std::string("?")));
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : log) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

class Contacts2DTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics2D::gravity = {0, 0};
        bouncy = std::make_shared<PhysicsMaterial2D>();
        bouncy->bounciness = 1.f;
        bouncy->friction = 0.f;
    }
    static GameObject* Box(const std::string& name, Vector3 at, Vector2 size, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->isTrigger = trigger;
        box->setSize(size);
        return go;
    }
    GameObject* Ball(const std::string& name, Vector3 at, Vector2 velocity) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->setRadius(0.5f);
        circle->setSharedMaterial(bouncy);
        rb->setVelocity(velocity);
        return go;
    }
    std::shared_ptr<PhysicsMaterial2D> bouncy;
};

TEST_F(Contacts2DTest, ABouncyBallKeepsItsSpeedAndBothSidesGetOneEnter) {
    GameObject* wall = Box("wall", {3, 0, 0}, {1, 4});
    wall->GetComponent<BoxCollider2D>()->setSharedMaterial(bouncy);
    GameObject* ball = Ball("ball", {0, 0, 0}, {5, 0});
    auto* onBall = ball->AddComponent<Recorder>();
    auto* onWall = wall->AddComponent<Recorder>();
    onWall->setEnabled(false); // disabled receivers hear it too
    Step(60);
    ASSERT_EQ(onBall->Count("enter"), 1);
    EXPECT_EQ(onBall->log.front(), "enter wall");
    EXPECT_EQ(onWall->Count("enter ball"), 1);
    EXPECT_GE(onBall->Count("exit wall"), 1);
    EXPECT_NEAR(onBall->relative[0].x, 5.f, 1e-3f);
    EXPECT_NEAR(onWall->relative[0].x, -5.f, 1e-3f);
    ASSERT_EQ(onBall->points.size(), 1u);
    EXPECT_NEAR(onBall->points[0].point.x, 2.5f, 0.1f);   // Box2D keeps a skin between the shapes
    EXPECT_NEAR(onBall->points[0].normal.x, -1.f, 1e-3f); // from the wall towards the ball
    const Vector2 v = ball->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, -5.f, 1e-3f);
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
}

TEST_F(Contacts2DTest, AContactEndedBetweenStepsLeavesNothingForTheNextPair) {
    Physics2D::gravity = {0, -10};
    GameObject* floor = Box("floor", {0, -1, 0}, {10, 1});
    auto* onFloor = floor->AddComponent<Recorder>();
    GameObject* first = Ball("first", {0, 0, 0}, {0, 0}); // resting on the floor's top
    for (int i = 0; i < 10; ++i) physics2d::PhysicsWorld2D::Step(0.02f);
    ASSERT_EQ(onFloor->Count("enter first"), 1);
    ASSERT_EQ(onFloor->Count("stay first"), 9);
    first->SetActive(false); // Box2D ends its contact outside a step
    physics2d::PhysicsWorld2D::Step(0.02f);
    EXPECT_EQ(onFloor->Count("exit first"), 1);
    // A new pair in the same place, whose contact may take the old one's memory.
    Ball("second", {0, 0, 0}, {0, 0});
    onFloor->log.clear();
    for (int i = 0; i < 10; ++i) physics2d::PhysicsWorld2D::Step(0.02f);
    EXPECT_EQ(onFloor->Count("enter second"), 1);
    EXPECT_EQ(onFloor->Count("stay second"), 9);
    EXPECT_EQ(onFloor->log.size(), 10u) << testing::PrintToString(onFloor->log);
}

// Marks, per pair and step, which of its two sides heard an enter or a stay, and which pairs had
// stays.
struct PairTracker : MonoBehaviour, ICollisionReceiver2D {
    std::map<std::pair<int, int>, int>* heard = nullptr;
    std::set<std::pair<int, int>>* stays = nullptr;
    std::pair<int, int> Key(const Collision2D& c) const {
        const int self = c.otherCollider()->GetInstanceID(), other = c.collider()->GetInstanceID();
        return {std::min(self, other), std::max(self, other)};
    }
    int Side(const Collision2D& c) const { return Key(c).first == c.otherCollider()->GetInstanceID() ? 1 : 2; }
    void OnCollisionEnter2D(const Collision2D& c) override { (*heard)[Key(c)] |= Side(c); }
    void OnCollisionStay2D(const Collision2D& c) override {
        (*heard)[Key(c)] |= Side(c);
        stays->insert(Key(c));
    }
};

TEST_F(Contacts2DTest, EveryStepTellsBothSidesOfExactlyThePairsBox2DHasTouching) {
    std::map<std::pair<int, int>, int> heard;
    std::set<std::pair<int, int>> stays;
    const auto track = [&](GameObject* go) {
        auto* t = go->AddComponent<PairTracker>();
        t->heard = &heard;
        t->stays = &stays;
    };
    for (GameObject* wall : {Box("s", {5, -0.5f, 0}, {12, 1}), Box("n", {5, 10.5f, 0}, {12, 1}),
                             Box("w", {-0.5f, 5, 0}, {1, 12}), Box("e", {10.5f, 5, 0}, {1, 12})}) {
        wall->GetComponent<BoxCollider2D>()->setSharedMaterial(bouncy);
        track(wall);
    }
    Random::InitState(3);
    for (int i = 0; i < 120; ++i) {
        GameObject* ball = Ball("b" + std::to_string(i), {Random::Range(1.f, 9.f), Random::Range(1.f, 9.f), 0},
                                {Random::Range(-8.f, 8.f), Random::Range(-8.f, 8.f)});
        ball->GetComponent<CircleCollider2D>()->setRadius(0.2f);
        track(ball);
    }
    int touchingSeen = 0, staysSeen = 0;
    for (int step = 0; step < 150; ++step) {
        heard.clear();
        stays.clear();
        physics2d::PhysicsWorld2D::Step(0.02f);
        std::set<std::pair<int, int>> box2d;
        for (b2Contact* c = physics2d::PhysicsWorld2D::Existing()->GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            const int a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer)->GetInstanceID();
            const int b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer)->GetInstanceID();
            box2d.insert({std::min(a, b), std::max(a, b)});
        }
        for (const auto& pair : box2d) ASSERT_EQ(heard[pair], 3) << step << " " << pair.first << "-" << pair.second;
        for (const auto& pair : stays)
            ASSERT_TRUE(box2d.count(pair)) << step << " " << pair.first << "-" << pair.second;
        touchingSeen += static_cast<int>(box2d.size());
        staysSeen += static_cast<int>(stays.size());
    }
    EXPECT_GT(touchingSeen, 150); // the crowd keeps touching
    EXPECT_GT(staysSeen, 20);
}

TEST_F(Contacts2DTest, TriggersNeedABodyOfAnyTypeOnOneSide) {
    struct Case {
        const char* name;
        bool kinematic; // a kinematic body on the trigger, else none
        bool disabled;  // the box's collider switched off
        int enters;
    };
    for (const Case& c : {Case{"kinematic trigger on a static box", true, false, 1},
                          Case{"static trigger on a static box", false, false, 0},
                          Case{"kinematic trigger on a disabled box", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        GameObject* shot = Box("shot", {0, 0, 0}, {1, 1}, true);
        if (c.kinematic) shot->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        GameObject* bunker = Box("bunker", {0.5f, 0, 0}, {1, 1});
        if (c.disabled) bunker->GetComponent<BoxCollider2D>()->setEnabled(false);
        auto* heard = shot->AddComponent<Recorder>();
        auto* other = bunker->AddComponent<Recorder>();
        Step(3);
        EXPECT_EQ(heard->Count("tenter bunker"), c.enters);
        EXPECT_EQ(other->Count("tenter shot"), c.enters);
        EXPECT_EQ(heard->Count("enter"), 0); // no collision for a sensor
        if (c.enters) {
            shot->transform()->setPosition({10, 0, 0});
            Step(2);
            EXPECT_EQ(heard->Count("texit bunker"), 1);
        }
        Object::DestroyImmediate(shot);
        Object::DestroyImmediate(bunker);
    }
}

// With nothing dynamic and nothing moving by velocity the world keeps its trigger pairs from step
// to step; small moves inside the broad phase's margins, a flag turned, a collider gone and a ball
// arriving must all still show.
TEST_F(Contacts2DTest, AStillWorldFollowsSmallMovesFlagsRemovalsAndABallArriving) {
    GameObject* a = Box("a", {0, 0, 0}, {1, 1}, true);
    a->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    GameObject* b = Box("b", {1.05f, 0, 0}, {1, 1}, true);
    b->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    GameObject* wall = Box("wall", {0, 3, 0}, {1, 1});
    auto* heard = a->AddComponent<Recorder>();
    Step(2);
    EXPECT_TRUE(heard->log.empty());            // 0.05 apart
    b->transform()->setPosition({0.98f, 0, 0}); // well inside its margin
    Step(2);
    EXPECT_EQ(heard->Count("tenter b"), 1);
    b->transform()->setPosition({1.05f, 0, 0});
    Step(2);
    EXPECT_EQ(heard->Count("texit b"), 1);

    // A trigger turned into a plain box still meets the other trigger.
    b->GetComponent<BoxCollider2D>()->isTrigger = false;
    b->transform()->setPosition({0.98f, 0, 0});
    a->GetComponent<BoxCollider2D>()->isTrigger = false;
    Step(2);
    EXPECT_EQ(heard->Count("tenter b"), 1); // two plain boxes: no trigger
    a->GetComponent<BoxCollider2D>()->isTrigger = true;
    Step(2);
    EXPECT_EQ(heard->Count("tenter b"), 2);

    // The other side destroyed while they overlap: one exit, and nothing named afterwards.
    Object::DestroyImmediate(b);
    Step(3);
    EXPECT_EQ(heard->Count("texit"), 2);

    // A wall reached by the kinematic trigger's transform, then a ball that makes the world move.
    a->transform()->setPosition({0, 2.6f, 0});
    Step(2);
    EXPECT_EQ(heard->Count("tenter wall"), 1);
    Ball("ball", {-3, 2.6f, 0}, {20, 0});
    ASSERT_TRUE(StepUntil([&] { return heard->Count("tenter ball") == 1; }, 60));
    ASSERT_TRUE(StepUntil([&] { return heard->Count("texit ball") == 1; }, 60));
    EXPECT_EQ(heard->Count("texit wall"), 0);
    (void)wall;
}

TEST_F(Contacts2DTest, StaticOnStaticMakesNoCollision) {
    GameObject* a = Box("a", {0, 0, 0}, {1, 1});
    Box("b", {0.5f, 0, 0}, {1, 1});
    auto* heard = a->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(heard->log.empty());
}

TEST_F(Contacts2DTest, AHandlerDestroyingTheOtherObjectSkipsItsMessages) {
    GameObject* wall = Box("wall", {1.2f, 0, 0}, {1, 4});
    GameObject* ball = Ball("ball", {0, 0, 0}, {5, 0});
    auto* onBall = ball->AddComponent<Recorder>();
    // The wall has the lower instance id, so its receivers run first and destroy the ball.
    auto* onWall = wall->AddComponent<Recorder>();
    onWall->destroyOtherOnEnter = true;
    Ref<Recorder> ballRecorder(onBall);
    Step(10);
    EXPECT_EQ(onWall->Count("enter ball"), 1);
    EXPECT_FALSE(ballRecorder.get());
    EXPECT_EQ(onWall->Count("exit"), 1); // the pair ends once the ball is gone
}

TEST_F(Contacts2DTest, DragSlowsABodyAndMovePositionArrivesInOneStep) {
    GameObject* ball = Ball("ball", {0, 0, 0}, {10, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->setDrag(4.9f);
    Step(1, 0.02f);
    EXPECT_NEAR(rb->velocity().x, 10.f / (1.f + 0.02f * 4.9f), 1e-3f);

    GameObject* mover = GameObject::Create("mover");
    auto* kin = mover->AddComponent<Rigidbody2D>();
    kin->setBodyType(RigidbodyType2D::Kinematic);
    kin->MovePosition({1, 1.5f}); // within the 2 units Box2D moves a body per step
    Step(1, 0.02f);
    EXPECT_NEAR(mover->transform()->position().x, 1.f, 1e-4f);
    EXPECT_NEAR(mover->transform()->position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(kin->velocity().x, 0.f, 1e-4f);
}

// The move passes run only in steps after a MovePosition: one asked of an inactive body waits until
// the body is back in the world; the records name each side's rigidbody, none for a child collider.
TEST_F(Contacts2DTest, AMoveAskedWhileOutOfTheWorldArrivesOnceBackAndRecordsNameTheBodies) {
    GameObject* mover = GameObject::Create("mover");
    auto* kin = mover->AddComponent<Rigidbody2D>();
    kin->setBodyType(RigidbodyType2D::Kinematic);
    mover->SetActive(false);
    kin->MovePosition({1, 0});
    Step(2, 0.02f);
    mover->SetActive(true);
    Step(1, 0.02f);
    EXPECT_NEAR(mover->transform()->position().x, 1.f, 1e-4f);

    struct Bodies : MonoBehaviour, ICollisionReceiver2D {
        std::vector<std::string> seen;
        void OnCollisionEnter2D(const Collision2D& c) override {
            seen.push_back(std::string(c.rigidbody() ? c.rigidbody()->gameObject()->name() : "none") + "/" +
                           (c.otherRigidbody() ? c.otherRigidbody()->gameObject()->name() : "none"));
        }
    };
    GameObject* holder = Ball("holder", {0, 5, 0}, {0, 0});
    GameObject* arm = Box("arm", {3, 5, 0}, {1, 1});
    arm->transform()->SetParent(holder->transform(), true);
    GameObject* ball = Ball("ball", {6, 5, 0}, {-5, 0});
    auto* onBall = ball->AddComponent<Bodies>();
    Step(30, 0.02f);
    ASSERT_FALSE(onBall->seen.empty());
    EXPECT_EQ(onBall->seen.front(), "none/ball"); // the arm's own static body: no rigidbody
}

// The step checks each collider's trigger flag against the one its fixture was made with.
TEST_F(Contacts2DTest, ATriggerFlagSetAfterCreationTakesEffectAtTheNextStep) {
    GameObject* wall = Box("wall", {3, 0, 0}, {1, 4});
    GameObject* ball = Ball("ball", {0, 0, 0}, {5, 0});
    auto* onBall = ball->AddComponent<Recorder>();
    wall->GetComponent<BoxCollider2D>()->isTrigger = true;
    Step(60);
    EXPECT_EQ(onBall->Count("enter"), 0);
    EXPECT_EQ(onBall->Count("tenter wall"), 1);
    EXPECT_GT(ball->transform()->position().x, 4.f); // straight through
}

} // namespace

// Per pair, enters and exits alternate; a pair touching before and after a step stays touching
// even when its contact was made anew in between (a collider switched off and on, or reshaped);
// one that touched only inside the step hears its enter, then its exit. Triggers are tested at the
// end of each step only, so a touch inside one leaves nothing.
TEST_F(Contacts2DTest, EntersAndExitsAlternateAcrossOneStep) {
    struct Heard : MonoBehaviour, ICollisionReceiver2D, ITriggerReceiver2D {
        std::vector<std::string> log; // messages about the object named "near" only
        void Note(const std::string& what, GameObject* other) {
            if (other && other->name() == "near") log.push_back(what);
        }
        void OnCollisionEnter2D(const Collision2D& c) override { Note("enter", c.gameObject()); }
        void OnCollisionStay2D(const Collision2D& c) override { Note("stay", c.gameObject()); }
        void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c.gameObject()); }
        void OnTriggerEnter2D(Collider2D* o) override { Note("tenter", o->gameObject()); }
        void OnTriggerStay2D(Collider2D* o) override { Note("tstay", o->gameObject()); }
        void OnTriggerExit2D(Collider2D* o) override { Note("texit", o->gameObject()); }
    };
    const Vector3 apart{0, 10, 0}, touching{1, 0, 0};
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        Vector3 start;
        void (*act)(GameObject* ball, GameObject* near);
        Log collision, trigger;
    };
    const Case cases[] = {
        {"begins",
         apart,
         [](GameObject* ball, GameObject*) {
             ball->transform()->setPosition({1, 0, 0});
         },
         {"enter"},
         {"tenter"}},
        {"ends",
         touching,
         [](GameObject* ball, GameObject*) {
             ball->transform()->setPosition({0, 10, 0});
         },
         {"exit"},
         {"texit"}},
        {"ends and begins again: switched off and on",
         touching,
         [](GameObject*, GameObject* near) {
             near->GetComponent<BoxCollider2D>()->setEnabled(false);
             near->GetComponent<BoxCollider2D>()->setEnabled(true);
         },
         {"stay"},
         {"tstay"}},
        {"ends and begins again: reshaped",
         touching,
         [](GameObject*, GameObject* near) {
             near->GetComponent<BoxCollider2D>()->setSize({1, 5});
         },
         {"stay"},
         {"tstay"}},
        // Box2D finds the start pose touching, then ends the contact when the far wall's time of
        // impact carries the ball away within the same step.
        {"begins and ends within the step",
         apart,
         [](GameObject* ball, GameObject*) {
             ball->transform()->setPosition({1.005f, 0, 0});
             ball->GetComponent<Rigidbody2D>()->setVelocity({50, 0});
         },
         {"enter", "exit"},
         {}},
        {"ends, begins and ends again",
         touching,
         [](GameObject* ball, GameObject* near) {
             near->GetComponent<BoxCollider2D>()->setSize({1, 5});
             ball->GetComponent<Rigidbody2D>()->setVelocity({50, 0});
         },
         {"exit"},
         {"texit"}},
    };
    for (const bool trigger : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(trigger ? "trigger, " : "collision, ") + c.name);
            GameObject* near = Box("near", {0, 0, 0}, {1, 4}, trigger);
            GameObject* far = Box("far", {2.6f, 0, 0}, {1, 4});
            GameObject* ball = Ball("ball", c.start, {0, 0});
            auto* heard = ball->AddComponent<Heard>();
            for (int i = 0; i < 2; ++i) physics2d::PhysicsWorld2D::Step(0.02f);
            heard->log.clear();
            c.act(ball, near);
            physics2d::PhysicsWorld2D::Step(0.02f);
            EXPECT_EQ(heard->log, trigger ? c.trigger : c.collision);
            for (GameObject* go : {near, far, ball}) Object::DestroyImmediate(go);
        }
    }
}
