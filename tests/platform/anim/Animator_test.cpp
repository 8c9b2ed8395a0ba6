// The animator stepped by the frame loop: plays, cross-fades, parameters, transitions and events.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EngineTest;
using lh::test::EventLog;
using PT = AnimatorControllerParameterType;

namespace {

// Drives an animator through the frame loop in steps of 0.1 s and checks what it reports. The
// fixture gives a new object a fresh two-layer controller and a receiver that logs events with
// their frame number. Tests ask for plays, fades or parameter changes, step, and then read state
// info; a requested state shows only after the next step, so checks before and after a step
// differ. Several tests swap in a small controller of their own. The event log outlives a single
// test, so SetUp clears it.
constexpr float Dt = 0.1f;

// Idle (loop, 1 s) -> Jump on trigger "Jump"; Jump (0.5 s, no loop) -> Land at exit time 1;
// Land (1 s) with events at 0.25 and 0.75; Run (loop) on bool "Running"; a Wave state on layer 1.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddParameter("Jump", PT::Trigger);
    c->AddParameter("Running", PT::Bool);
    // Count and Speed drive no transition, so tests can write them without changing the state.
    c->AddParameter("Count", PT::Int);
    c->AddParameter("Speed", PT::Float);
    // The first state added to a layer is the one it starts in, so Idle must stay first.
    c->AddState("Idle", 1.f, true);
    c->AddState("Jump", 0.5f);
    auto& land = c->AddState("Land", 1.f);
    // Times on a state's own events are fractions of its length, unlike a clip's, which are
    // seconds. Land lasts 1 s, so here the two agree.
    land.events.push_back({0.25f, "Step"});
    land.events.push_back({0.75f, "Settle"});
    c->AddState("Run", 0.8f, true);
    c->AddTransition("Idle", "Jump").conditions.push_back({AnimatorConditionMode::If, "Jump"});
    auto& toLand = c->AddTransition("Jump", "Land");
    // With no condition, the exit time alone lets Jump leave, at the end of its 0.5 s.
    toLand.hasExitTime = true;
    toLand.exitTime = 1.f;
    c->AddTransition("Idle", "Run").conditions.push_back({AnimatorConditionMode::If, "Running"});
    auto& upper = c->AddLayer("Upper");
    // Differs from the base layer's weight of 1, so the weight checks can tell the layers apart.
    upper.defaultWeight = 0.5f;
    c->AddState("Wave", 2.f, true, 1);
    return c;
}

// Takes events by message name, for which no handler is added on the animator. Each logged line
// joins the event name and the frame, so a test can check order and timing together.
struct Receiver : MonoBehaviour {
    void Awake() override {
        RegisterMessage("Step", [] { EventLog::Add("Step@" + Now()); });
        RegisterMessage("Settle", [] { EventLog::Add("Settle@" + Now()); });
    }
    static std::string Now() { return std::to_string(Time::frameCount()); }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        go = GameObject::Create("Hero");
        go->AddComponent<Receiver>();
        anim = go->AddComponent<Animator>();
        anim->setRuntimeAnimatorController(MakeController());
    }
    AnimatorStateInfo Info(int layer = 0) { return anim->GetCurrentAnimatorStateInfo(layer); }

    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStatesOfEachLayer) {
    EXPECT_TRUE(anim->isInitialized());
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_TRUE(Info(0).IsName("Idle"));
    // A state answers to its short name and to its path with the layer name; the two hashes below
    // are made from the same two strings.
    EXPECT_TRUE(Info(0).IsName("Base Layer.Idle"));
    EXPECT_EQ(Info(0).shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(Info(0).fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(Info(1).IsName("Wave"));
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
    EXPECT_TRUE(go->AddComponent<Animator>() != nullptr);
    EXPECT_FALSE(go->GetComponents<Animator>()[1]->isInitialized()); // no controller yet
}

TEST_F(AnimatorTest, StringToHashIsTheCrc32OfTheName) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // This is the well-known CRC-32 check value for these nine digits. Its top bit is set, so it
    // is compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
}

TEST_F(AnimatorTest, PlayShowsAfterTheNextUpdateAndTimeGrowsPastOneWithoutLoop) {
    anim->Play("Jump");
    EXPECT_TRUE(Info().IsName("Idle")); // not yet
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Jump"));
    // The step that switches state also advances it: 0.1 s of 0.5 s is 0.2.
    EXPECT_NEAR(Info().normalizedTime, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(Info().length, 0.5f);
    EXPECT_FALSE(Info().loop);
    // Jump leaves by exit time at 1 into Land; played directly from layer 1 nothing leaves.
    anim->Play("Wave", 1, 0.5f);
    Step(1, Dt);
    EXPECT_NEAR(Info(1).normalizedTime, 0.5f + 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, NonLoopingStateKeepsGrowingPastOne) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Once", 0.5f);
    anim->setRuntimeAnimatorController(c);
    Step(10, Dt);
    // 1 s over a length of 0.5 s gives 2: normalized time is neither clamped nor wrapped.
    EXPECT_NEAR(Info().normalizedTime, 2.f, 1e-3f);
    EXPECT_TRUE(Info().IsName("Once"));
}

TEST_F(AnimatorTest, PlayOfTheCurrentStateDoesNotRestartUnlessATimeIsGiven) {
    Step(5, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-4f);
    // Without a time, playing the current state changes nothing and it runs on from 0.5 to 0.6. An
    // explicit 0 does restart it, and the same step then brings it to 0.1.
    anim->Play("Idle");
    Step(1, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.6f, 1e-4f);
    anim->Play("Idle", 0, 0.f);
    Step(1, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.1f, 1e-4f);
    // Hash 0 sets only the time of what plays.
    anim->Play(0, 0, 0.5f);
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_NEAR(Info().normalizedTime, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, PlayByHashAndUnknownStatesWarn) {
    anim->Play(Animator::StringToHash("Run"));
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Run"));
    EXPECT_FALSE(log.Contains(LogType::Warning, "could not be found"));
    // Both warnings below are logged by the call itself, with no step needed.
    anim->Play("Fly");
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Fly' could not be found"));
    anim->Play("Wave", 5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "invalid layer index 5"));
}

TEST_F(AnimatorTest, CrossFadeRunsATransitionThenSwitches) {
    // 0.25 of Idle's 1 s = 0.25 s fade; the destination starts at a quarter of its length.
    anim->CrossFade("Jump", 0.25f, 0, 0.25f);
    EXPECT_FALSE(anim->IsInTransition(0));
    Step(1, Dt);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Jump"));
    // The destination already advances during the fade: it starts at 0.25 and gains 0.1 / 0.5 =
    // 0.2 in the first step.
    EXPECT_NEAR(anim->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f + 0.2f, 1e-4f);
    // At 0.3 s the 0.25 s fade is over. Jump keeps the time it gained while fading and stands at
    // 0.85, still short of the exit time that would take it to Land.
    Step(2, Dt);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Jump"));
    EXPECT_NEAR(Info().normalizedTime, 0.25f + 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeUsesSeconds) {
    anim->CrossFadeInFixedTime("Run", 0.35f, 0, 0.4f);
    Step(3, Dt);
    EXPECT_TRUE(anim->IsInTransition(0));
    // Fade and start offset are both in seconds: after 0.3 s Run stands at 0.7 s of its 0.8 s, and
    // the fade has 0.05 s left.
    EXPECT_NEAR(anim->GetNextAnimatorStateInfo(0).normalizedTime, (0.4f + 0.3f) / 0.8f, 1e-4f);
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Run"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    anim->SetTrigger("Jump");
    EXPECT_TRUE(anim->GetBool("Jump")); // a trigger reads as a bool
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Jump"));
    // If it stayed set, the next return to Idle would start another jump.
    EXPECT_FALSE(anim->GetBool("Jump"));
}

TEST_F(AnimatorTest, UnconsumedTriggerStaysSetAndFiresLater) {
    anim->Play("Run");
    Step(1, Dt);
    anim->SetTrigger(Animator::StringToHash("Jump"));
    Step(3, Dt); // Run has no transition on it
    EXPECT_TRUE(anim->GetBool("Jump"));
    anim->Play("Idle", 0, 0.f);
    Step(1, Dt); // back in Idle: the old trigger fires
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Jump"));
    EXPECT_FALSE(anim->GetBool("Jump"));

    anim->Play("Idle", 0, 0.f);
    anim->SetTrigger("Jump");
    // Reset before any step, so no transition gets to see the trigger.
    anim->ResetTrigger("Jump");
    Step(2, Dt);
    EXPECT_TRUE(Info().IsName("Idle"));
    anim->SetTrigger("Jump");
    anim->SetBool("Jump", false); // clears it too
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesWhenThePlayPassesIt) {
    anim->Play("Jump");
    Step(5, Dt); // 0.5 s: Jump reaches normalized 1 at the fifth update
    EXPECT_TRUE(Info().IsName("Land"));
    // Land is entered in the step that reaches the exit time, but that step does not advance it.
    EXPECT_NEAR(Info().normalizedTime, 0.f, 1e-4f);
}

TEST_F(AnimatorTest, BoolConditionTransitions) {
    anim->SetBool("Running", true);
    Step(1, Dt);
    EXPECT_TRUE(Info().IsName("Run"));
}

TEST_F(AnimatorTest, EventsFireWhenPlaybackPassesTheirTimes) {
    Step(1, Dt); // frame 1
    anim->Play("Land");
    Step(1, Dt); // frame 2: 0.1
    EXPECT_TRUE(EventLog::Lines().empty());
    Step(2, Dt); // frame 4: 0.3, passes 0.25
    // An event fires in the step that crosses its time, here from 0.2 to 0.3. The frame number
    // proves it was neither early nor late.
    EXPECT_EQ(EventLog::Joined(), "Step@4");
    Step(5, Dt); // frame 9: 0.8, passes 0.75
    EXPECT_EQ(EventLog::Joined(), "Step@4 Settle@9");
    // Land's time runs on from 0.8 to 1.8, but without a loop it does not pass 0.25 or 0.75 again.
    Step(10, Dt); // past the end: a non-looping state fires nothing more
    EXPECT_EQ(EventLog::Lines().size(), 2u);
}

TEST_F(AnimatorTest, LoopingEventsFireEachLoopAndHandlersTakePrecedence) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", 0.5f, true).events.push_back({0.5f, "Foot", 2.5f});
    anim->setRuntimeAnimatorController(c);
    std::vector<float> got;
    // The handler refers to the local list, so it must be gone before the list is; it is removed
    // below.
    anim->AddEventHandler("Foot", [&](const AnimationEvent& e) { got.push_back(e.floatParameter); });
    // The event at half of 0.5 s falls at 0.25 s and 0.75 s.
    Step(10, Dt); // 1 s = two loops
    EXPECT_EQ(got.size(), 2u);
    anim->RemoveEventHandler("Foot");
    // Receiver registers nothing for Foot, so without the handler nobody takes the event.
    Step(5, Dt); // no receiver now: an error each time
    EXPECT_TRUE(log.Contains(LogType::Error, "AnimationEvent 'Foot' has no receiver"));
}

TEST_F(AnimatorTest, ParametersReadAndWriteAndMissingOnesWarn) {
    anim->SetInteger("Count", 3);
    EXPECT_EQ(anim->GetInteger("Count"), 3);
    anim->SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(anim->GetFloat(Animator::StringToHash("Speed")), 2.5f);
    EXPECT_EQ(anim->parameterCount(), 4);

    EXPECT_EQ(log.Count(LogType::Warning), 0);
    anim->SetBool("Nope", true);
    EXPECT_FALSE(anim->GetBool("Nope"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Nope"), 0.f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Nope' does not exist"));
    // One warning for each access to the missing parameter: a write and two reads, which give
    // false and 0.
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    anim->SetFloat("Count", 1.f); // wrong type: no effect
    EXPECT_EQ(anim->GetInteger("Count"), 3);
}

TEST_F(AnimatorTest, DampedSetFloatEasesTowardTheTarget) {
    float prev = 0.f;
    for (int i = 0; i < 10; ++i) {
        // Each call eases on from the value the last one left. The delta is passed in, so no frame
        // step is needed. The value must rise every time, not overshoot 1, and pass 0.95 after ten
        // calls, or 1 s.
        anim->SetFloat("Speed", 1.f, 0.2f, Dt);
        float v = anim->GetFloat("Speed");
        EXPECT_GT(v, prev);
        EXPECT_LE(v, 1.f);
        prev = v;
    }
    EXPECT_GT(prev, 0.95f);
}

TEST_F(AnimatorTest, SpeedAndScaledClock) {
    anim->speed = 2.f;
    Step(1, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.2f, 1e-4f);
    Time::setTimeScale(0.f);
    Step(3, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.2f, 1e-4f);
    // The time scale is still 0, so only the unscaled clock can move the state. Speed still
    // applies: 0.1 s at speed 2 adds 0.2.
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Step(1, Dt);
    EXPECT_NEAR(Info().normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotStepAndControllerClearedUninitialises) {
    anim->setEnabled(false);
    Step(3, Dt);
    anim->setEnabled(true);
    EXPECT_NEAR(Info().normalizedTime, 0.f, 1e-4f);
    // Holds on to the controller while the animator has none, so that the same one can be set
    // again.
    auto c = anim->runtimeAnimatorController();
    anim->setRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(anim->isInitialized());
    // A step without a controller must pass quietly.
    Step(1, Dt);
    anim->setRuntimeAnimatorController(c);
    EXPECT_TRUE(anim->isInitialized());
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, AnimatorDestroyedByItsOwnEventIsSafe) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Boom", 0.2f).events.push_back({0.5f, "Die"});
    anim->setRuntimeAnimatorController(c);
    // Destroys the object whose animator is in the middle of its step, so the step must cope with
    // losing its owner. The fixture's pointers must not be used after this.
    anim->AddEventHandler("Die", [this](const AnimationEvent&) { Object::Destroy(go); });
    Step(3, Dt);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
}

// Each animator steps while it is enabled, whatever others were disabled or destroyed before it.
TEST_F(AnimatorTest, EveryAnimatorStepsExactlyWhileEnabled) {
    auto make = [](const char* name) {
        auto* a = GameObject::Create(name)->AddComponent<Animator>();
        a->setRuntimeAnimatorController(MakeController());
        return a;
    };
    auto time = [](Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; };
    Animator* b = make("B");
    Step(1, Dt);
    anim->setEnabled(false);
    Step(1, Dt);
    Animator* c = make("C");
    // After this third step B has run for all three, C for one and the disabled animator for one.
    // Idle lasts 1 s, so that reads 0.3, 0.1 and 0.1.
    Step(1, Dt);
    EXPECT_NEAR(time(anim), 0.1f, 1e-4f); // as it stood when disabled
    EXPECT_NEAR(time(b), 0.3f, 1e-4f);
    EXPECT_NEAR(time(c), 0.1f, 1e-4f);
    anim->setEnabled(true);
    // From here on b points to a destroyed animator and must not be read.
    Object::DestroyImmediate(b->gameObject());
    Step(2, Dt);
    EXPECT_NEAR(time(anim), 0.2f, 1e-4f);
    EXPECT_NEAR(time(c), 0.3f, 1e-4f);
}

// The first clip of the clip list, read without making the list.
TEST_F(AnimatorTest, FirstCurrentClipIsTheFirstOfTheClipInfo) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Empty", 1.f, true);
    auto& walk = c->AddState("Walk", 1.f, true);
    walk.motion = std::make_shared<AnimationClip>("Walk", 1.f, true);
    c->AddState("Rest", 1.f, true).motion = std::make_shared<AnimationClip>("Rest", 1.f, true);
    anim->setRuntimeAnimatorController(c);
    // Reads the first clip the long way, through the list, as the reference for FirstCurrentClip.
    auto first = [&]() -> std::shared_ptr<AnimationClip> {
        const auto clips = anim->GetCurrentAnimatorClipInfo(0);
        return clips.empty() ? nullptr : clips.front().clip;
    };
    Step(1, Dt);
    EXPECT_EQ(anim->FirstCurrentClip(0), nullptr); // no clip at all
    anim->CrossFadeInFixedTime("Walk", 0.5f);
    Step(1, Dt);
    ASSERT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(anim->FirstCurrentClip(0), first()); // the destination's, the source having none
    EXPECT_EQ(first()->name(), "Walk");
    // Lets the 0.5 s fade finish, so that Walk alone is the source of the next one.
    Step(6, Dt);
    anim->CrossFadeInFixedTime("Rest", 0.5f);
    Step(1, Dt);
    EXPECT_EQ(anim->FirstCurrentClip(0), first()); // the source's while fading
    EXPECT_EQ(first()->name(), "Walk");
    // A layer that does not exist gives null.
    EXPECT_EQ(anim->FirstCurrentClip(5), nullptr);
}

} // namespace
