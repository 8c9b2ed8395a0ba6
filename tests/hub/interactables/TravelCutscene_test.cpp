// The vehicle cutscene: the departure's shake and lift, the arrival's growing shake and its single
// switch of the effects, clamped curves, and the focus state that hides two layers and the hub's
// controls until the arrival has ended.
#include "hub/interactables/TravelCutscene.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "core/TapInteractionInput.h"
#include "hub/player/OrbitCamera.h"
#include "lessons/TravelPanel.h"
#include "platform/math/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// A quarter second is exact in binary, so the summed times land precisely on 0.25, 0.5 and so on
// up to 2. A two-second cutscene thus gives nine samples, counting both ends.
constexpr float Dt = 0.25f;

// Builds a small hub with menu, travel panel, tap input and camera rig, plus a cutscene with
// simple linear curves, and plays it in fixed quarter-second frames. The shake is random, so
// Amplitudes replays the random draws of each frame to work out its strength from the rig's
// position. The heights, the focus state and the effects are read directly.
class Cutscene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneTransitionHub::Reset();
        // The two layers need numbers before the cutscene looks them up by name. The mask expected
        // in the departure test is built from the same 20 and 21.
        engine::LayerMask::DefineLayer(20, TravelCutscene::FocusHiddenLayerA);
        engine::LayerMask::DefineLayer(21, TravelCutscene::FocusHiddenLayerB);
        auto* rootGo = GameObject::Create("HubRoot");
        auto* root = rootGo->AddComponent<GameManager>();
        menu = GameObject::Create("Menu", rootGo->transform())->AddComponent<HubMenuController>();
        menu->HudRoot = GameObject::Create("Hud", menu->transform());
        panel = GameObject::Create("TravelPanel", menu->transform())->AddComponent<TravelPanel>();
        menu->TravelPanel = panel;
        root->Menu = menu;
        taps = GameObject::Create("Taps", rootGo->transform())->AddComponent<TapInteractionInput>();

        auto* rigGo = GameObject::Create("Rig", rootGo->transform());
        // Well away from the viewpoint, so the jump to it at the start of the focus cannot go
        // unnoticed.
        rigGo->transform()->setPosition({1, 2, 3});
        camera = rigGo->AddComponent<engine::Camera>();
        rig = rigGo->AddComponent<OrbitCamera>();

        cutscene = GameObject::Create("Cutscene")->AddComponent<TravelCutscene>();
        cutscene->Viewpoint = GameObject::Create("Viewpoint")->transform();
        cutscene->Viewpoint->setPosition({10, 5, -7});
        cutscene->Vehicle = GameObject::Create("Vehicle");
        cutscene->Duration = 2.f;
        // A straight line from 0 to 1 makes the vehicle's height proportional to the elapsed share
        // of the duration: half way through the departure it is at 4 of 8.
        cutscene->DepartureCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        cutscene->DepartureHeight = 8.f;
        cutscene->ArrivalCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        cutscene->ArrivalHeight = 0.f;
        Step();
    }

    // Steps frame by frame and gives the shake amplitude of each frame that drew its two numbers,
    // recovered from the rig's offset and the draws themselves.
    std::vector<float> Amplitudes(int frames) {
        std::vector<float> amplitudes;
        for (int i = 0; i < frames; ++i) {
            const engine::Random::State before = engine::Random::state();
            Step(1, Dt);
            const engine::Random::State after = engine::Random::state();
            // An unchanged generator state means that no shake was drawn in this frame. Such
            // frames are left out, so the result can be shorter than the number of frames asked
            // for.
            if (after == before) continue;
            // Rewinds the generator and draws again in the same order, which yields the very
            // numbers the cutscene used. Two draws bring the state back to where the frame left
            // it, so the replay does not disturb later frames.
            engine::Random::setState(before);
            const float r1 = engine::Random::Range(-1.f, 1.f);
            const float r2 = engine::Random::Range(-1.f, 1.f);
            EXPECT_EQ(engine::Random::state(), after) << "more than two draws in a frame";
            const Vector3 offset = rig->transform()->position() - cutscene->Viewpoint->position();
            // Each axis is offset by its draw times the amplitude, so dividing by the draw gives
            // the amplitude. Both axes have to agree on it.
            EXPECT_NEAR(offset.y / r2, offset.x / r1, 1e-4f);
            EXPECT_EQ(offset.z, 0.f);
            amplitudes.push_back(offset.x / r1);
        }
        return amplitudes;
    }

    HubMenuController* menu = nullptr;
    TravelPanel* panel = nullptr;
    TapInteractionInput* taps = nullptr;
    engine::Camera* camera = nullptr;
    OrbitCamera* rig = nullptr;
    TravelCutscene* cutscene = nullptr;
};

TEST_F(Cutscene, TheDepartureShakesFullForHalfTheDurationThenFallsToHalfAndLiftsTheVehicle) {
    bool done = false;
    // The callback writes to a local of the test, which waits for it below before returning. No
    // frame runs before the next checks, so the focus has to be set within this call.
    cutscene->PlayDeparture([&done] { done = true; });
    // Focus at once: the rig at the viewpoint, two layers hidden, the hub's controls off.
    EXPECT_EQ(rig->transform()->position(), cutscene->Viewpoint->position());
    EXPECT_EQ(camera->cullingMask, ~(engine::LayerMask::Bit(20) | engine::LayerMask::Bit(21)));
    EXPECT_FALSE(rig->enabled());
    EXPECT_FALSE(menu->HudRoot->activeSelf());
    EXPECT_FALSE(taps->InputEnabled());

    // Sixteen frames are more than the shake lasts; the size check below then also shows that it
    // stops after t = 2.
    const std::vector<float> amplitudes = Amplitudes(16);
    // Full strength 0.2 up to t = 1, then a straight fall to half at t = 2. At t = 1.5 half of the
    // fall is done: 0.2 * (1 - 0.5 * 0.5) = 0.15.
    const std::vector<float> expected{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.175f, 0.15f, 0.125f, 0.1f}; // t = 0 .. 2
    ASSERT_EQ(amplitudes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(amplitudes[i], expected[i], 1e-5f) << "t = " << i * Dt;
    EXPECT_EQ(cutscene->Vehicle->transform()->localPosition(), (Vector3{0, 8, 0}));
    // The callback may come some frames after the shake has ended, so up to ten more are allowed.
    ASSERT_TRUE(StepUntil([&] { return done; }, 10, Dt));
    EXPECT_FALSE(rig->enabled()); // the focus stays on for the trip
}

TEST_F(Cutscene, AnOvershootingCurveStopsTheVehicleAtItsHeight) {
    // Runs to 3 instead of 1. At 0.5 s it gives 0.75, a height of 6; at 0.75 s it gives 1.125,
    // which would be 9 but has to be held at 8.
    cutscene->DepartureCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 3.f);
    // An empty callback is allowed; the departure must run to its end without one.
    cutscene->PlayDeparture({});
    float highest = 0.f;
    for (int i = 0; i < 16; ++i) {
        Step(1, Dt);
        // The maximum over all frames is kept, since a vehicle that overshot and came back would
        // pass a check of the last height alone.
        highest = std::fmax(highest, cutscene->Vehicle->transform()->localPosition().y);
    }
    EXPECT_EQ(highest, 8.f);
}

TEST_F(Cutscene, TheArrivalGrowsTheShakeSwitchesTheEffectsOnceAndEndsTheTripWithEveryLayerShown) {
    cutscene->FirstEffect = GameObject::Create("First")->AddComponent<engine::ParticleSystem>();
    cutscene->SecondEffect = GameObject::Create("Second")->AddComponent<engine::ParticleSystem>();
    // Both effects are stopped first, so one that plays later was started by the cutscene.
    cutscene->FirstEffect->Stop();
    cutscene->SecondEffect->Stop();
    camera->cullingMask = 0b1010; // some layers hidden before the trip
    panel->ArrivingByVehicle = true;
    // Set by hand in place of a real load. The arrival has been started but must hold until the
    // flag drops.
    SceneTransitionHub::IsLoading = true;
    cutscene->RaiseVehicle();
    cutscene->PlayArrival();
    Step(5, Dt);
    EXPECT_FALSE(cutscene->SecondEffect->isPlaying()); // waiting for the load
    SceneTransitionHub::IsLoading = false;

    // t = 0, 0.25, ... 2: the effects switch on the frame of t = 1.5 (75 %), and only then.
    std::vector<float> amplitudes;
    std::vector<bool> firstPlaying;
    for (int i = 0; i < 12; ++i) {
        // One frame at a time, so the state of the effect can be recorded beside the amplitude of
        // the same frame. Frames without a shake add to neither list, which keeps the two lists in
        // step.
        const std::vector<float> one = Amplitudes(1);
        if (one.empty()) continue;
        amplitudes.push_back(one[0]);
        firstPlaying.push_back(cutscene->FirstEffect->isPlaying());
        // The seventh sample is t = 6 * 0.25 = 1.5, the frame of the switch. Once stopped here,
        // the effect would show as playing in the eighth or ninth sample if it were started again.
        if (amplitudes.size() == 7) cutscene->FirstEffect->Stop(); // a second switch would replay it
    }
    ASSERT_EQ(amplitudes.size(), 9u);
    // The shake grows in a straight line from 0 to 0.2 over the two seconds, for example 0.1 at t
    // = 1.
    for (size_t i = 0; i < amplitudes.size(); ++i) EXPECT_NEAR(amplitudes[i], 0.2f * i * Dt / 2.f, 1e-5f);
    EXPECT_EQ(firstPlaying, (std::vector<bool>{false, false, false, false, false, false, true, false, false}));
    EXPECT_FALSE(cutscene->SecondEffect->isPlaying());
    EXPECT_EQ(cutscene->Vehicle->transform()->localPosition(), (Vector3{0, 0, 0}));

    EXPECT_TRUE(panel->ArrivingByVehicle); // three seconds before the end
    // Twenty frames make five seconds, enough for the three-second wait that follows the shake.
    ASSERT_TRUE(StepUntil([&] { return !panel->ArrivingByVehicle; }, 20, Dt));
    // All bits set: the end of the trip shows every layer and does not bring back the 0b1010 from
    // before it.
    EXPECT_EQ(camera->cullingMask, -1);
    EXPECT_TRUE(rig->enabled());
    EXPECT_TRUE(menu->HudRoot->activeSelf());
    EXPECT_TRUE(taps->InputEnabled());
}

} // namespace
} // namespace lh::test
