// The timed progress action's wrap modes, the curve rotator and mover, and the character pusher.
#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "scene_components/travel_and_events/CharacterPusher.h"
#include "scene_components/travel_and_events/CurveMover.h"
#include "scene_components/travel_and_events/CurveRotator.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"
#include "tests/scene_components/travel_and_events/SceneServicesFixture.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Notes every progress handed to it.
class ProgressProbe : public TimedProgressAction {
public:
    // Holds one entry per Apply call, in order: empty means that no progress was handed out, and
    // back() is the latest value.
    std::vector<float> seen;
    void Apply(float p) override { seen.push_back(p); }
};

class TimedMotion : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Time::setFixedDeltaTime(kFrame);
    }
    // Returns the object still inactive, so a test can set duration, sounds or wrap mode before
    // the action wakes; the test activates it when it needs frames to run. The dispatcher is added
    // first so that it is there for the action. The linear curve makes the curve's value equal the
    // progress.
    template <class T> T* Make(const char* name) {
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<EventIdDispatcher>();
        T* t = go->AddComponent<T>();
        t->eventId = EventId::Opened;
        t->curve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        return t;
    }
};

TEST_F(TimedMotion, AOnceRunEndsAfterItsDurationDisablesItselfAndFlipsItsDirection) {
    auto* probe = Make<ProgressProbe>("Door");
    probe->duration = 2.f;
    auto* chimeObject = GameObject::Create("Chime");
    chimeObject->AddComponent<EventIdDispatcher>();
    auto* chime = chimeObject->AddComponent<CooldownAudioPlayer>();
    // Without a cooldown nothing would hold back a second play, so the unchanged lastPlayTime
    // further down really shows that the action asked for the sound once.
    chime->cooldown = 0.f;
    probe->endSound = chime;
    probe->gameObject()->SetActive(true);
    Step(5);
    EXPECT_TRUE(probe->seen.empty()) << "nothing until executed";
    // Opened is the id that Make gives the action, so raising it on the same object's dispatcher
    // starts the run.
    probe->gameObject()->GetComponent<EventIdDispatcher>()->Raise(EventId::Opened);
    EXPECT_TRUE(probe->running);
    const float start = engine::Time::time();
    ASSERT_TRUE(StepUntil([probe] { return !probe->enabled(); }));
    EXPECT_NEAR(engine::Time::time() - start, 2.f, 2 * kFrame);
    EXPECT_EQ(probe->progress, 1.f);
    // The flip happens at the end of the run while running stays true, so enabling the component
    // again is enough to send it back from progress 1.
    EXPECT_EQ(probe->direction, -1.f);
    EXPECT_TRUE(chime->hasPlayed);
    const float playedAt = chime->lastPlayTime;
    Step(10);
    EXPECT_EQ(chime->lastPlayTime, playedAt) << "the end sound plays once";

    probe->setEnabled(true); // still running: it goes back
    Step(3);
    EXPECT_LT(probe->progress, 1.f);
    EXPECT_TRUE(probe->enabled());
}

TEST_F(TimedMotion, TheWrapModesMapElapsedTimeToProgress) {
    struct Case {
        TimedWrapMode mode;
        float elapsed, progress;
    };
    auto* probe = Make<ProgressProbe>("Probe");
    // PingPong folds time back after the first unit: 1.5 gives 2 - 1.5 = 0.5, and 2 is back at 0.
    // Loop keeps the remainder, so 1.25 gives 0.25. The step methods are called directly on an
    // inactive object, so no frame time is mixed in.
    for (const Case& c : std::vector<Case>{{TimedWrapMode::PingPong, 0.25f, 0.25f},
                                           {TimedWrapMode::PingPong, 1.5f, 0.5f},
                                           {TimedWrapMode::PingPong, 2.f, 0.f},
                                           {TimedWrapMode::Loop, 1.25f, 0.25f}}) {
        probe->elapsed = c.elapsed;
        if (c.mode == TimedWrapMode::PingPong) probe->StepPingPong();
        else probe->StepLoop();
        EXPECT_FLOAT_EQ(probe->progress, c.progress) << c.elapsed;
    }
}

TEST_F(TimedMotion, ExecuteNeitherResetsNorEnablesAndNoDurationGivesTheEndAtOnce) {
    auto* probe = Make<ProgressProbe>("Probe");
    probe->wrapMode = TimedWrapMode::Loop;
    probe->gameObject()->SetActive(true);
    probe->elapsed = 0.7f;
    // Execute must not switch the component back on, so the three steps below hand out no progress
    // and leave elapsed at 0.7.
    probe->setEnabled(false);
    probe->Execute();
    Step(3);
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(probe->elapsed, 0.7f);

    // A zero duration cannot be used as a divisor, so the action goes straight to progress 1. The
    // earlier Execute still counts, which is why enabling is enough here.
    probe->duration = 0.f;
    probe->setEnabled(true);
    Step();
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_EQ(probe->seen.back(), 1.f);
}

TEST_F(TimedMotion, TheRotatorTurnsHalfWayAtHalfTime) {
    auto* rotator = Make<CurveRotator>("Lid");
    rotator->gameObject()->SetActive(true);
    rotator->Apply(0.5f);
    const engine::Quaternion expected = engine::Quaternion::AngleAxis(45.f, {0.f, 0.f, 1.f});
    // Compares by the angle between the two rotations, because a quaternion and its negation
    // describe the same rotation but differ in their components.
    EXPECT_NEAR(engine::Quaternion::Angle(rotator->transform()->localRotation(), expected), 0.f, 0.01f);
    // A progress of 2 lies past the curve's last key, where its value stays 1, so the lid stops at
    // 90 degrees instead of 180.
    rotator->Apply(2.f); // the curve's value is clamped
    EXPECT_NEAR(rotator->transform()->localRotation().eulerAngles().z, 90.f, 0.01f);
}

class Platform : public TimedMotion {
protected:
    void SetUp() override {
        TimedMotion::SetUp();
        mover = Make<CurveMover>("Platform");
        // The body is a child: the mover's own transform is the frame of its two points.
        auto* deck = GameObject::Create("Deck", mover->transform());
        deck->transform()->setLocalPosition({0.f, 0.f, -1.f});
        mover->body = deck->AddComponent<engine::Rigidbody>();
        mover->body->isKinematic = true;
        auto* zone = deck->AddComponent<engine::BoxCollider>();
        zone->size = {4.f, 2.f, 4.f};
        zone->isTrigger = true;
        pusher = deck->AddComponent<CharacterPusher>();
        // Bit 8 matches the layer that Rider gives its objects; a character on another layer would
        // not be picked up.
        pusher->layers = engine::LayerMask::Bit(8);
        // Activated only after the deck and its pusher exist, because the mover searches its
        // children for the pusher when it wakes.
        mover->gameObject()->SetActive(true);
        rider = Rider("Rider", {0.f, 0.f, -1.f});
        // The trigger has to report the rider before a test starts, since the pusher moves the
        // character stored by that entry.
        Step(2);
    }
    engine::CharacterController* Rider(const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->setLayer(8);
        go->transform()->setPosition(at);
        return go->AddComponent<engine::CharacterController>();
    }
    CurveMover* mover = nullptr;
    CharacterPusher* pusher = nullptr;
    engine::CharacterController* rider = nullptr;
};

TEST_F(Platform, ASmallStepCarriesTheCharacterAndABigOneLeavesIt) {
    ASSERT_EQ(mover->pusher.get(), pusher) << "found in the children when it wakes";
    ASSERT_EQ(pusher->character.get(), rider);
    mover->Apply(0.5f); // the deck from z = -1 to 0: a step of one unit, not below it
    // The body is read after a step, so that physics has carried out the move requested by Apply.
    Step();
    EXPECT_NEAR(mover->body->position().z, 0.f, 1e-4f);
    EXPECT_NEAR(rider->transform()->position().z, -1.f, 1e-4f);
    // The deck goes from z = 0 to 0.5, and 0.5 is below the limit of one unit, so the rider is
    // taken from -1 to -0.5. This happens inside Apply, which is why no step follows.
    mover->Apply(0.75f); // half a unit
    EXPECT_NEAR(rider->transform()->position().z, -0.5f, 1e-3f);
}

TEST_F(Platform, AnotherControllerLeavingKeepsTheStoredCharacter) {
    auto* other = Rider("Other", {0.5f, 0.f, -1.f});
    Step(2);
    ASSERT_EQ(pusher->character.get(), other) << "the latest to enter";
    // Puts the first rider back by hand while both are inside, so that the controller leaving next
    // is not the stored one. An exit may clear the field only for the character it holds.
    pusher->character = rider;
    other->transform()->setPosition({30.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(pusher->character.get(), rider);
    rider->transform()->setPosition({-30.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(pusher->character.get(), nullptr);
}

TEST_F(Platform, WithoutABodyNothingMoves) {
    // Cleared after waking, so Apply itself meets the missing body and has to return without
    // moving the rider.
    mover->body = nullptr;
    mover->Apply(0.6f);
    Step();
    EXPECT_EQ(rider->transform()->position().z, -1.f);
}

} // namespace
} // namespace lh::test
