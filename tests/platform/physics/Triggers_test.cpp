/*
 * Checks in which fixed step the enter, stay and exit trigger messages arrive, who hears them and
 * in what order. Recorder components write what they hear into the shared EventLog. A typical test
 * places objects, steps, and compares the text from Take, which also empties the log, so each
 * expectation covers only the steps since the previous one. Changes made between steps show up at
 * the next step, not at the moment they are made.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/CharacterController.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace lh::test {
namespace {

// Records every trigger message as "<own object>:<kind>:<other object or null>".
class Recorder : public MonoBehaviour, public ITriggerReceiver {
public:
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    void OnTriggerStay(Collider* other) override { Add("stay", other); }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }

private:
    void Add(const char* kind, Collider* other) {
        // The other collider is null in an exit that follows its destruction, so the name is read
        // only when there is one.
        EventLog::Add(gameObject()->name() + ":" + kind + ":" + (other ? other->gameObject()->name() : "null"));
    }
};

class Triggers : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        EventLog::Clear();
        // Matches the frame time used by Fixed; a different value could give a frame no physics
        // step or several.
        Time::setFixedDeltaTime(0.02f);
    }
    // One fixed step per frame.
    void Fixed(int steps = 1) { Step(steps, 0.02f); }
    std::string Take() {
        std::string s = EventLog::Joined();
        EventLog::Clear();
        return s;
    }

    // The zone spans -1 to 1 on each axis and has no rigidbody, so a pair with it depends on what
    // the other side carries.
    BoxCollider* Zone() {
        auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->gameObject()->AddComponent<Recorder>();
        return zone;
    }
    SphereCollider* Ball(Vector3 pos, bool withBody = true) {
        auto* ball = Sphere("ball", pos, 0.5f);
        // Kinematic, so gravity does not move the ball and only the test's own writes do.
        if (withBody) ball->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
        ball->gameObject()->AddComponent<Recorder>();
        return ball;
    }
};

TEST_F(Triggers, EnterStayExitAcrossFixedSteps) {
    Zone();
    auto* ball = Ball({5, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), "");
    // The ball's near side is now at 0.7, inside the zone's edge at 1.
    ball->transform()->setPosition({1.2f, 0, 0}); // touching counts
    Fixed();
    EXPECT_EQ(Take(), "zone:enter:ball ball:enter:zone");
    Fixed(2);
    EXPECT_EQ(Take(), "zone:stay:ball ball:stay:zone zone:stay:ball ball:stay:zone");
    ball->transform()->setPosition({5, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), "zone:exit:ball ball:exit:zone");
    Fixed();
    EXPECT_EQ(Take(), "");
}

TEST_F(Triggers, NeedABodyOrAControllerOnOneSide) {
    Zone();
    // Overlaps the zone fully, but neither side has a body, so the pair stays silent.
    Ball({0, 0, 0}, /*withBody*/ false);
    Box("wall", {0.5f, 0, 0}, {1, 1, 1}); // static, no receiver
    Fixed();
    EXPECT_EQ(Take(), "");
    auto* walker = GameObject::Create("walker");
    // The controller alone is enough to make the pair count; the walker gets no rigidbody.
    walker->AddComponent<CharacterController>();
    walker->AddComponent<Recorder>();
    Fixed();
    EXPECT_EQ(Take(), "zone:enter:walker walker:enter:zone");
    // Two solid colliders never exchange trigger messages.
    auto* rb = GameObject::Create("rb");
    rb->AddComponent<SphereCollider>();
    rb->AddComponent<Rigidbody>()->isKinematic = true;
    rb->AddComponent<Recorder>();
    Fixed();
    // The sphere also overlaps the ball, the wall and the walker, but only the zone is a trigger.
    // The enter of the new pair comes ahead of the stay of the older one.
    EXPECT_EQ(Take(), "zone:enter:rb rb:enter:zone zone:stay:walker walker:stay:zone");
}

TEST_F(Triggers, ExitWhenDisabledDeactivatedOrDestroyedInside) {
    Zone();
    auto* ball = Ball({0, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), "zone:enter:ball ball:enter:zone");

    // Only the collider is switched off, so the ball's recorder is still active to hear the exit.
    ball->setEnabled(false);
    Fixed();
    EXPECT_EQ(Take(), "zone:exit:ball ball:exit:zone");
    ball->setEnabled(true);
    Fixed();
    EXPECT_EQ(Take(), "zone:enter:ball ball:enter:zone");

    // A deactivated object still hears its exit, through its (now inactive) behaviours.
    ball->gameObject()->SetActive(false);
    Fixed();
    EXPECT_EQ(Take(), "zone:exit:ball ball:exit:zone");
    ball->gameObject()->SetActive(true);
    Fixed();
    EXPECT_EQ(Take(), "zone:enter:ball ball:enter:zone");

    // Disabled behaviours receive messages too; a deferred destroy leaves the ball in this frame's
    // step, and the exit after it names no collider.
    ball->gameObject()->GetComponent<Recorder>()->setEnabled(false);
    Object::Destroy(ball->gameObject());
    Fixed();
    EXPECT_EQ(Take(), "zone:stay:ball ball:stay:zone");
    Fixed();
    // Only the zone's recorder is left to hear this, as the ball's went with its object.
    EXPECT_EQ(Take(), "zone:exit:null");
}

TEST_F(Triggers, DisableAndReenableInOneFrameIsNoExit) {
    Zone();
    auto* walker = GameObject::Create("walker");
    auto* cc = walker->AddComponent<CharacterController>();
    walker->AddComponent<Recorder>();
    Fixed();
    // Discards the enter so that the next check starts from an established overlap.
    Take();
    // The teleport pattern: controller off, direct write, controller on.
    cc->setEnabled(false);
    walker->transform()->setPosition({0.3f, 0, 0});
    cc->setEnabled(true);
    Fixed();
    // Overlap is compared from step to step, so switching off and on in between goes unnoticed
    // while the walker is still inside.
    EXPECT_EQ(Take(), "zone:stay:walker walker:stay:zone");
    cc->setEnabled(false);
    walker->transform()->setPosition({10, 0, 0});
    cc->setEnabled(true);
    Fixed();
    // The same switching ends outside the zone this time, and the step reports the exit.
    EXPECT_EQ(Take(), "zone:exit:walker walker:exit:zone");
}

// Destroys the other side at once on enter; later messages of the same pass must not reach it.
class Destroyer : public MonoBehaviour, public ITriggerReceiver {
public:
    void OnTriggerEnter(Collider* other) override {
        // The name is logged first because the other object no longer exists after the next line.
        EventLog::Add("destroying " + other->gameObject()->name());
        Object::DestroyImmediate(other->gameObject());
    }
};

TEST_F(Triggers, HandlerMayDestroyTheOtherSide) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->gameObject()->AddComponent<Destroyer>();
    Ball({0, 0, 0});
    Fixed();
    // The ball's recorder would have added "ball:enter:zone"; its absence shows that the message
    // was dropped once the ball was gone.
    EXPECT_EQ(Take(), "destroying ball");
    Fixed();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(GameObject::Find("ball"), nullptr);
}

TEST_F(Triggers, FallingBodyEntersBelowAndLeaves) {
    Zone();
    auto* ball = Sphere("ball", {0, 1.8f, 0}, 0.5f);
    ball->gameObject()->AddComponent<Rigidbody>();
    ball->gameObject()->AddComponent<Recorder>();
    // The log is searched rather than taken, because stays pile up between the enter and the exit.
    // The ball's underside starts at 1.3, only 0.3 above the zone.
    ASSERT_TRUE(StepUntil([] { return EventLog::Joined().find("ball:enter:zone") != std::string::npos; }, 50, 0.02f));
    EXPECT_TRUE(StepUntil([] { return EventLog::Joined().find("ball:exit:zone") != std::string::npos; }, 200, 0.02f));
    // The ball is fully out once its centre is below -1.5; the limit allows a little slack.
    EXPECT_LT(ball->transform()->position().y, -1.4f);
    EXPECT_LT(ball->attachedRigidbody()->velocity.y, 0.f);
}

} // namespace
} // namespace lh::test
