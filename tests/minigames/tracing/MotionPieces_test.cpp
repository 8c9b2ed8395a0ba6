// The small motion pieces: easing towards a target, facing the way, arrival events, the scale
// pulse, the spinner and the start-up spawner.
#include "minigames/tracing/ScalePulse.h"
#include "minigames/tracing/SmoothFollowZoom.h"
#include "minigames/tracing/Spinner.h"
#include "minigames/tracing/StartPrefabSpawner.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using lh::ScalePulse;
using lh::SmoothFollowZoom;

// The easing, facing and arrival tests get their follower from Follower(). The transform, pulse,
// spinner and spawner tests build their own objects and take just the frame stepping from the
// base.
class Motion : public lh::test::TracingTest {
protected:
    // With targetMode 1 the goal is fixedPosition; the transform test leaves the mode alone and
    // sets followTarget instead. The listener counts into the fixture's arrivals, so two followers
    // in one test would add up in the same counter.
    SmoothFollowZoom* Follower(Vector2 goal) {
        auto* follower = GameObject::Create("Follower")->AddComponent<SmoothFollowZoom>();
        follower->targetMode = 1;
        follower->fixedPosition = goal;
        follower->following = true;
        follower->onArrived.AddListener(engine::Action<>([this] { ++arrivals; }));
        return follower;
    }
    int arrivals = 0;
};

TEST_F(Motion, ConstantSpeedEasingStepsEvenlyAndLandsExactly) {
    SmoothFollowZoom* follower = Follower({1.2f, 0});
    follower->easing = 2;
    follower->followSpeed = 2.5f; // 0.2 s frames: 0.5 a frame
    Step(1, 0.2f);
    EXPECT_NEAR(follower->transform()->position().x, 0.5f, 1e-5f);
    Step(1, 0.2f);
    EXPECT_NEAR(follower->transform()->position().x, 1.f, 1e-5f);
    Step(1, 0.2f);
    // After two frames the follower is at 1.0 with 0.2 to go, less than the 0.5 of a frame. A
    // plain step would end at 1.5, so the target value itself has to be taken, which is why this
    // compare is exact.
    EXPECT_EQ(follower->transform()->position().x, 1.2f);
    EXPECT_EQ(follower->transform()->position().y, 0.f);
}

TEST_F(Motion, LinearAndSmoothstepEaseAFractionAndUnknownEasingIsLinear) {
    // At s = 0.5 linear and smoothstep give the same place, so this loop proves that 0, 1 and the
    // unknown 7 all move by a fraction of the way. It cannot tell the two curves apart; the
    // follower after the loop does that.
    for (int easing : {0, 1, 7}) {
        SmoothFollowZoom* follower = Follower({10, 0});
        follower->easing = easing;
        follower->followSpeed = 5.f; // s = 0.5 with 0.1 s frames
        Step(1, 0.1f);
        // Half way either way: the smoothstep of 0.5 is 0.5.
        EXPECT_NEAR(follower->transform()->position().x, 5.f, 1e-4f) << easing;
        // Destroyed at once, so the next round's frame moves just the new follower.
        engine::Object::DestroyImmediate(follower->gameObject());
    }
    // Smoothstep of 0.25 is 3 × 0.0625 - 2 × 0.015625 = 0.15625, so of the 10 units 1.5625 are
    // covered. A linear step would be at 2.5.
    SmoothFollowZoom* follower = Follower({10, 0});
    follower->easing = 1;
    follower->followSpeed = 2.5f; // s = 0.25: u = 0.15625
    Step(1, 0.1f);
    EXPECT_NEAR(follower->transform()->position().x, 1.5625f, 1e-4f);
}

TEST_F(Motion, FacingTheMovementFlipsScaleXTowardsTheTarget) {
    SmoothFollowZoom* follower = Follower({-5, 0});
    follower->faceMovement = true;
    // An x scale of 2 shows that facing changes the sign and keeps the size: a target to the left
    // gives -2, one to the right gives 2 again.
    follower->transform()->setLocalScale({2, 1, 1});
    Step();
    EXPECT_EQ(follower->transform()->localScale(), Vector3(-2, 1, 1));
    follower->fixedPosition = {5, 0};
    Step();
    EXPECT_EQ(follower->transform()->localScale(), Vector3(2, 1, 1));
}

TEST_F(Motion, ArrivalIsRaisedOnceUnlessTheFollowerContinues) {
    // The goal is the origin, where the follower is created, so it has arrived from the first
    // frame on. Five frames still give one event, because arrived stays set until Stop() clears
    // it.
    SmoothFollowZoom* follower = Follower({0, 0});
    Step(5);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(follower->arrived);
    follower->Stop();
    EXPECT_FALSE(follower->arrived);
    follower->Begin();
    Step(2);
    EXPECT_EQ(arrivals, 2);
    // With this flag the event comes again on every frame spent at the goal: the count of 2 grows
    // by the 3 frames stepped to 5.
    follower->continueAfterArrival = true;
    Step(3);
    EXPECT_EQ(arrivals, 5);
}

TEST_F(Motion, FollowingATransformWaitsForItAndSkipsAxesNotFollowed) {
    auto* follower = GameObject::Create("Follower")->AddComponent<SmoothFollowZoom>();
    follower->following = true;
    follower->followSpeed = 1000.f;
    Step(); // no target: nothing
    EXPECT_EQ(follower->transform()->position(), Vector3::zero());
    auto* target = GameObject::Create("Target");
    target->transform()->setPosition({3, 4, 9});
    follower->followTarget = target->transform();
    follower->followY = false;
    // The follower's z of 2 differs from the target's 9, so the compare below can tell a kept z
    // from a copied one.
    follower->transform()->setPosition({0, 0, 2});
    Step();
    EXPECT_EQ(follower->transform()->position(), Vector3(3, 4, 2)); // y taken directly, z kept
}

TEST_F(Motion, APingPongPulseAlternatesBetweenTargetAndRest) {
    auto* go = GameObject::Create("Pulse");
    go->SetActive(false);
    auto* pulse = go->AddComponent<ScalePulse>();
    pulse->targetScale = {1.2f, 1.2f, 1.2f};
    pulse->pingPong = true;
    pulse->playOnStart = true;
    go->SetActive(true);
    std::vector<float> reached;
    // The 40 frames cover 0.8 s. Scales in between are passed over and repeats of the last value
    // are dropped, which leaves the turning points in order. The first one has to be 1.2, so the
    // pulse must have left its rest scale by the first sample.
    for (int frame = 0; frame < 40; ++frame) {
        Step(1, 0.02f);
        const float x = go->transform()->localScale().x;
        if ((x == 1.2f || x == 1.f) && (reached.empty() || reached.back() != x)) reached.push_back(x);
    }
    ASSERT_GE(reached.size(), 4u);
    EXPECT_EQ(reached[0], 1.2f);
    EXPECT_EQ(reached[1], 1.f);
    EXPECT_EQ(reached[2], 1.2f);
    EXPECT_TRUE(pulse->playing);
    pulse->Stop();
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(Motion, APulseWithoutPingPongStopsAtTheTargetAndLeavesUnanimatedAxes) {
    auto* go = GameObject::Create("Pulse");
    go->SetActive(false);
    auto* pulse = go->AddComponent<ScalePulse>();
    // The y target of 0 would show at once if it were applied: with animateY off the y scale must
    // still be 1 at the end, while x and z stay on 2 and do not go back to rest.
    pulse->targetScale = {2, 0, 2};
    pulse->animateY = false;
    go->SetActive(true);
    Step();
    pulse->Play();
    Step(30, 0.02f);
    EXPECT_FALSE(pulse->playing);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 1, 2));
}

TEST_F(Motion, TheSpinnerTurnsInItsOwnSpaceOnTheSmoothedFrameTime) {
    auto* go = GameObject::Create("Spin");
    go->transform()->setEulerAngles({90, 0, 0});
    auto* spinner = go->AddComponent<lh::Spinner>();
    spinner->spinSpeed = 90.f;
    Step(1, 0.5f / 3.f);
    const Vector3 up = go->transform()->up();
    Step(5, 0.5f / 3.f);
    EXPECT_NE(go->transform()->up(), up);
    // Turning about its own z leaves that axis pointing where it was, so the pitch stays at 90
    // while up swings round. A turn about the world's z would tip the object. The amount is not
    // checked, since the smoothed frame time need not equal the step.
    EXPECT_NEAR(go->transform()->eulerAngles().x, 90.f, 1e-2f); // turns about its own z
    spinner->spinning = false;
    const Vector3 still = go->transform()->eulerAngles();
    Step();
    EXPECT_EQ(go->transform()->eulerAngles(), still);
}

TEST_F(Motion, TheSpawnerPlacesOneInstanceAtItsPointFacingTheCamera) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({100, 0, 0});
    auto* spawnerObject = GameObject::Create("Spawner");
    spawnerObject->transform()->setPosition({1, 2, 3});
    auto* spawner = spawnerObject->AddComponent<lh::StartPrefabSpawner>();
    spawner->prefab = std::make_shared<engine::Prefab>("Thing", [](GameObject&) {});
    spawner->spawnParent = parent->transform();
    // A second spawner without a prefab goes through the same frame; it has to start without
    // placing anything.
    GameObject::Create("Empty")->AddComponent<lh::StartPrefabSpawner>();
    Step();
    GameObject* thing = GameObject::Find("Thing(Clone)");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->transform()->parent(), parent->transform());
    // The instance is a child of the parent at x = 100 and still stands at the spawner's world x
    // and y, so the parent's offset is not added. Its z is -5 and not the spawner's 3.
    EXPECT_EQ(thing->transform()->position(), Vector3(1, 2, -5));
    EXPECT_NEAR(thing->transform()->eulerAngles().y, 180.f, 1e-3f);
}

} // namespace
