// The loading screen over a hub trip (picture, fade in before the load, fade out on arrival, in
// unscaled time), the canvas fader's edge cases and the content fader's bars.
#include "tests/core/TravelFixture.h"

#include "core/AsyncSceneLoader.h"

namespace {

using lh::SceneTransitionHub;
using lh::test::EventLog;

// Adds nothing to TravelTest; it gives these tests their own suite name.
class LoadingScreenTest : public lh::test::TravelTest {};

TEST_F(LoadingScreenTest, ShowsTheScenesPictureBeforeTheLoadAndFadesOutOnArrivalWithTimeStopped) {
    lh::LoadingScreen* screen = AddLoadingScreen(0.5f, 0.5f);
    auto island = std::make_shared<engine::Sprite>();
    screen->Images = {{0, std::make_shared<engine::Sprite>()}, {1, island}};
    engine::Image* picture = screen->GetComponentInChildren<engine::Image>();
    screen->Group->setAlpha(0.f);
    // With scaled time stopped, a fade that used it would stand still and the waits below would
    // run out.
    engine::Time::setTimeScale(0.f);

    // Scene 1 is HubIsland. Its picture is set and the fade begins within this call, before any
    // frame.
    SceneTransitionHub::LoadSceneAt(1, {1.f, 0.f, 1.f}, engine::Quaternion::identity());
    EXPECT_EQ(picture->sprite, island);
    EXPECT_TRUE(screen->IsFadingIn());
    // Still fading in: the old scene stays.
    Step(20, 0.01f);
    EXPECT_LT(screen->Group->alpha(), 1.f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubTown");

    ASSERT_TRUE(StepUntil([&] { return screen->IsOpaque(); }, 100, 0.01f));
    // Five frames of 0.01 s make 0.05 s, half of the settle time, so the old scene must still be
    // active though the screen is already opaque.
    Step(5, 0.01f); // inside the 0.1 s settle
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubTown");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "HubIsland"; }, 100, 0.01f));
    EXPECT_TRUE(screen->IsOpaque());

    // The screen stays opaque through the change of scene, and the wait for the fade out starts
    // after the load has ended.
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }, 100, 0.01f));
    ASSERT_TRUE(StepUntil([&] { return screen->Group->alpha() == 0.f; }, 100, 0.01f));
    EXPECT_FALSE(screen->Group->blocksRaycasts);
}

TEST_F(LoadingScreenTest, ASceneWithoutAPictureClearsItAndAScreenNotFadingInIsNotWaitedFor) {
    lh::LoadingScreen* screen = AddLoadingScreen(0.5f, 0.5f);
    screen->Images = {{0, std::make_shared<engine::Sprite>()}};
    engine::Image* picture = screen->GetComponentInChildren<engine::Image>();
    picture->sprite = std::make_shared<engine::Sprite>();
    // Scene 5 has no entry in Images, so the picture left from before is removed and not shown for
    // the wrong scene.
    screen->ShowForScene(5);
    EXPECT_EQ(picture->sprite, nullptr);

    // A screen left half shown and not fading in does not hold a load.
    ASSERT_TRUE(StepUntil([&] { return !screen->IsFadingIn(); }));
    // Half shown and no longer fading in, the screen would not become opaque by itself, so a
    // loader that waited for that would hang.
    screen->Group->setAlpha(0.5f);
    SceneTransitionHub::LoadSceneRoutine(1, {});
    // With its listeners gone, a later raise of this signal cannot start the screen's fade in and
    // spoil the half-shown state.
    SceneTransitionHub::SceneLoadStarted.Clear();
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "HubIsland"; }, 30));
}

TEST_F(LoadingScreenTest, ZeroLengthShowWritesTheCurvesEndSoTheLoaderGoesOn) {
    lh::LoadingScreen* screen = AddLoadingScreen(0.f, 0.f);
    screen->Group->setAlpha(0.f);
    // No frame runs between Play and the checks, so Play itself has to write the end of the curve
    // when the length is zero.
    screen->Play();
    EXPECT_TRUE(screen->IsOpaque());
    EXPECT_TRUE(screen->Group->blocksRaycasts);
}

TEST_F(LoadingScreenTest, AfterAVehicleTripTheHideFadeStartsTheArrival) {
    lh::LoadingScreen* screen = AddLoadingScreen(0.1f, 0.1f);
    engine::GameObject::Create("Cutscene")->AddComponent<lh::TravelCutscene>();
    travelPanel->ArrivingByVehicle = true;
    // The load is faked by hand so that the test decides when it ends. The fade out alone must not
    // start the arrival.
    SceneTransitionHub::IsLoading = true;
    screen->FadeOut();
    Step(20);
    EXPECT_TRUE(travelPanel->ArrivingByVehicle); // the arrival waits for the load's end
    SceneTransitionHub::IsLoading = false;
    Step(2);
    EXPECT_TRUE(travelPanel->ArrivingByVehicle); // the arrival's closing wait
    // The limit is generous because the arrival has its own closing wait before the flag is
    // cleared.
    EXPECT_TRUE(StepUntil([&] { return !travelPanel->ArrivingByVehicle; }, 400));
}

TEST_F(LoadingScreenTest, StartHiddenLeavesTheGroupInactiveThroughFades) {
    auto prefab = std::make_shared<engine::Prefab>("Fader", [](engine::GameObject& go) {
        auto* fader = go.AddComponent<lh::CanvasFader>();
        fader->StartHidden = true;
        fader->ShowDuration = 0.1f;
        fader->ShowCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        engine::GameObject::Create("Group", go.transform())->AddComponent<engine::CanvasGroup>();
    });
    // The builder assigns no Group: the fader finds the one on its child and has already hidden it
    // when Instantiate returns.
    auto* fader = engine::Instantiate(prefab)->GetComponent<lh::CanvasFader>();
    EXPECT_FALSE(fader->Group->gameObject()->activeSelf());
    EXPECT_EQ(fader->Group->alpha(), 0.f);
    fader->Play();
    ASSERT_TRUE(StepUntil([&] { return fader->IsOpaque(); }));
    // The fade runs to full alpha on an inactive object, so code that waits for IsOpaque still
    // goes on while nothing is drawn.
    EXPECT_FALSE(fader->Group->gameObject()->activeSelf());
}

TEST_F(LoadingScreenTest, ContentFaderThatStartsHiddenRemovesItself) {
    auto prefab = std::make_shared<engine::Prefab>("Hidden", [](engine::GameObject& go) {
        go.AddComponent<lh::ContentFader>()->StartHidden = true;
        engine::GameObject::Create("Group", go.transform())->AddComponent<engine::CanvasGroup>();
    });
    engine::Instantiate(prefab);
    Step(2);
    EXPECT_EQ(engine::FindObjectOfType<lh::ContentFader>(), nullptr);
}

// Until Loaded is set the bar slows towards 0.9 without reaching it: after 60 frames of 0.1 s it
// lies between 0.5 and 0.9.
TEST_F(LoadingScreenTest, ContentFaderCreepsTowardsNineTenthsThenFillsAtOnePerSecondAndFades) {
    auto* fader = engine::Instantiate(menu->ContentFaderTemplate)->GetComponent<lh::ContentFader>();
    engine::Image* bar = fader->Fills.front().get();
    Step(60, 0.1f);
    EXPECT_GT(bar->fillAmount(), 0.5f);
    EXPECT_LT(bar->fillAmount(), 0.9f);

    const float from = bar->fillAmount();
    fader->Loaded = true;
    Step(1, 0.1f);
    // At one per second a frame of 0.1 s adds 0.1. From above 0.5 the bar needs about five frames
    // to fill, well inside the 20 allowed below.
    EXPECT_NEAR(bar->fillAmount(), from + 0.1f, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return bar->fillAmount() == 1.f; }, 20, 0.1f));
    ASSERT_TRUE(StepUntil([&] { return fader->Group->alpha() == 0.f; }, 20, 0.1f));
}

} // namespace
