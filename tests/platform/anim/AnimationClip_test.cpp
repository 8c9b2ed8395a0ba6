// A state that plays a clip: the clip's length, loop and events (timed in seconds) rule over the
// state's own, and an event hands over every kind of parameter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EngineTest;

namespace {

// Checks that an animator state takes its length, loop flag and events from the clip bound to it,
// and that clip info lists what is playing. The fixture holds one animator, and its handler
// collects each Bite event in a list. Bind wraps a clip in a one-state controller whose own values
// differ from the clip's, so a value read from the wrong place shows. Tests step the frame loop by
// a fixed delta and then read state info, clip info or the collected events.
constexpr float Dt = 0.1f;

class AnimationClipTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Wolf");
        anim = go->AddComponent<Animator>();
        anim->AddEventHandler("Bite", [this](const AnimationEvent& e) { fired.push_back(e); });
    }
    // A state of 0.5 s, not looping, with an event of its own that a clip must hide.
    void Bind(std::shared_ptr<AnimationClip> clip) {
        auto c = std::make_shared<AnimatorController>();
        auto& state = c->AddState("Attack", 0.5f, false);
        // Same name as the clip's event but with float -1, so a leak from the state would reach
        // the same handler and be counted.
        state.events.push_back({0.5f, "Bite", -1.f});
        state.motion = std::move(clip);
        anim->setRuntimeAnimatorController(c);
    }

    GameObject* go = nullptr;
    Animator* anim = nullptr;
    std::vector<AnimationEvent> fired;
};

TEST_F(AnimationClipTest, AStateTakesLengthLoopAndEventsFromItsClip) {
    auto clip = std::make_shared<AnimationClip>("Attack01", 2.f, true);
    AnimationEvent bite(1.5f, "Bite", 2.5f); // seconds into the clip
    bite.intParameter = 7;
    bite.stringParameter = "jaw";
    auto prop = std::make_shared<AnimationClip>("Prop");
    bite.objectReferenceParameter = prop;
    clip->AddEvent(bite);
    Bind(clip);

    Step(1, Dt);
    const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.length, 2.f);
    EXPECT_TRUE(info.loop);
    Step(13, Dt); // 1.4 s: not yet
    EXPECT_TRUE(fired.empty());
    Step(2, Dt); // 1.6 s
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(fired[0].floatParameter, 2.5f);
    EXPECT_EQ(fired[0].intParameter, 7);
    EXPECT_EQ(fired[0].stringParameter, "jaw");
    // Compares pointers, so the event must carry the very object it was given.
    EXPECT_EQ(fired[0].objectReferenceParameter, prop);
    Step(20, Dt); // 3.6 s: the second loop passes 3.5 s
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(clip->HasEvent("Bite"));
    EXPECT_FALSE(clip->HasEvent("Howl"));
}

// An empty event list in the clip still replaces the state's, so Bite stays silent for 2 s. A
// length of 0 is reported as 1 s, which keeps seconds divided by length defined.
TEST_F(AnimationClipTest, AClipWithoutEventsSilencesTheStatesOwnAndAZeroLengthPlaysOneSecond) {
    Bind(std::make_shared<AnimationClip>("Empty", 0.f, false));
    Step(20, Dt);
    EXPECT_TRUE(fired.empty());
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 1.f);
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).loop);
}

} // namespace

namespace {

TEST_F(AnimationClipTest, ClipInfoNamesTheClipsPlayingWithTheirWeights) {
    auto walk = std::make_shared<AnimationClip>("Walk", 1.f, true);
    auto run = std::make_shared<AnimationClip>("Run", 1.f, true);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", 1.f, true).motion = walk;
    c->AddState("Run", 1.f, true).motion = run;
    c->AddState("Pose", 1.f, true);
    anim->setRuntimeAnimatorController(c);
    Step(1, Dt);
    auto info = anim->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].clip, walk);
    EXPECT_FLOAT_EQ(info[0].weight, 1.f);
    // After 0.6 s of this 1 s fade both states play: the source's clip comes first, the
    // destination's second, and their weights share 1.
    anim->CrossFadeInFixedTime("Run", 1.f);
    Step(6, Dt);
    info = anim->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[1].clip, run);
    EXPECT_NEAR(info[0].weight + info[1].weight, 1.f, 1e-5f);
    EXPECT_GT(info[1].weight, 0.f);
    // Pose has no clip and cuts in without a fade, so the list becomes empty. Layer 3 does not
    // exist and gives an empty list too.
    anim->Play("Pose");
    Step(1, Dt);
    EXPECT_TRUE(anim->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_TRUE(anim->GetCurrentAnimatorClipInfo(3).empty());
}

} // namespace
