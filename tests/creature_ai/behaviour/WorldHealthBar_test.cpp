// The health bar: its frame step turns the holder to show the camera its face and grows with the
// camera's distance up to the owner's limit (nothing without a camera or a fill image); its start
// finds the tagged camera and refreshes the fill every 0.1 s; its death fade switches it off.
#include <gtest/gtest.h>

#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;

// The bar starts bare and the camera untagged, so each test chooses what the bar can find.
// AddParts and Fill work on whichever bar the pointer names, while the camera the bars find is
// static and shared by them all.
class WorldHealthBarTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = engine::GameObject::Create("Wolf")->AddComponent<CreatureAiSystem>();
        holder = engine::GameObject::Create("Holder", owner->transform());
        auto* barObject = engine::GameObject::Create("Bar", holder->transform());
        bar = barObject->AddComponent<WorldHealthBar>();
        bar->barCanvas = barObject->AddComponent<engine::Canvas>();
        bar->owner = owner;
        eye = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    }
    // The parts the prefab gives a bar, and the camera the bars look for by tag.
    void AddParts() {
        bar->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* frame = engine::GameObject::Create("Frame", bar->transform());
        // The bar looks this image up by the path Frame/Fill, so both object names and the nesting
        // must stay as they are.
        engine::GameObject::Create("Fill", frame->transform())->AddComponent<engine::Image>();
        for (const char* name : {"Name", "Title"})
            engine::GameObject::Create(name, bar->transform())->AddComponent<engine::Text>();
    }
    void TagCamera() { eye->gameObject()->setTag(WorldHealthBar::cameraTag); }
    // -1 stands for a missing image and cannot be mistaken for an empty bar, which is 0.
    float Fill() const { return bar->fillImage ? bar->fillImage->fillAmount() : -1.f; }

    CreatureAiSystem* owner = nullptr;
    engine::GameObject* holder = nullptr;
    WorldHealthBar* bar = nullptr;
    engine::Camera* eye = nullptr;
};

TEST_F(WorldHealthBarTest, FacesTheCameraAndGrowsWithDistanceUpToTheLimit) {
    // Update is called directly, without running a frame, so camera and fill image are only what
    // the test assigns by hand.
    bar->Update();
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(1.f, 1.f, 1.f)) << "no camera, no fill: nothing";
    WorldHealthBar::sceneCamera = eye;
    bar->Update();
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(1.f, 1.f, 1.f)) << "no fill image yet";
    bar->fillImage = engine::GameObject::Create("Fill", bar->transform())->AddComponent<engine::Image>();

    eye->transform()->setRotation(engine::Quaternion::Euler(10.f, 30.f, 0.f));
    // The scale is 0.085 times the distance, capped by the owner's limit. At 16 units that is
    // 1.36, and 50 units gives the same, so the limit here is 16.
    for (auto [distance, scale] : {std::pair{10.f, 0.85f}, std::pair{16.f, 1.36f}, std::pair{50.f, 1.36f}}) {
        SCOPED_TRACE(distance);
        eye->transform()->setPosition(bar->transform()->position() - eye->transform()->forward() * distance);
        bar->Update();
        EXPECT_NEAR(bar->transform()->localScale().x, scale, 1e-4f);
        EXPECT_LT(engine::Vector3::Angle(holder->transform()->forward(), eye->transform()->forward()), 0.01f);
    }
    // The camera is still 50 units away, so the new limit decides: 0.085 * 40 = 3.4.
    owner->healthBarScaleLimit = 40;
    bar->Update();
    EXPECT_NEAR(bar->transform()->localScale().x, 0.085f * 40.f, 1e-3f);
}

TEST_F(WorldHealthBarTest, StartFindsTheTaggedCameraOnceAndTheFillFollowsHealthInSteps) {
    AddParts();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, WorldHealthBar::NoCameraLog));
    EXPECT_FALSE(bar->IsInvoking(WorldHealthBar::RefreshFillCall)) << "no camera: no refresh";

    // A second bar starting later tries again, and its refresh finds the parts at once.
    auto* other = engine::GameObject::Create("Bar 2", holder->transform())->AddComponent<WorldHealthBar>();
    // The fixture's pointer moves to the second bar so that the helpers act on it. SetUp gave only
    // the first bar an owner, so this one needs it set too.
    bar = other;
    bar->owner = owner;
    AddParts();
    TagCamera();
    Step();
    EXPECT_EQ(WorldHealthBar::sceneCamera.get(), eye);
    ASSERT_TRUE(bar->fillImage);
    EXPECT_TRUE(bar->canvasGroup);
    EXPECT_TRUE(bar->label);
    EXPECT_TRUE(bar->subLabel);

    owner->maxHealth = 15;
    // Health is divided by the maximum, so 6 of 15 fills 0.4. Health below zero must give an empty
    // bar, not a negative fill.
    for (auto [health, fill] : {std::pair{15, 1.f}, std::pair{6, 0.4f}, std::pair{0, 0.f}, std::pair{-3, 0.f}}) {
        SCOPED_TRACE(health);
        owner->health = health;
        // Seven frames are about 0.117 s, enough to include one refresh of the 0.1 s timer; six
        // would land right on its edge.
        Step(7);
        EXPECT_NEAR(Fill(), fill, 1e-6f);
    }
}

TEST_F(WorldHealthBarTest, AMissingPartIsLoggedAndLookedForAgain) {
    TagCamera();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(WorldHealthBar::MissingPartLog) + "Frame/Fill"));
    EXPECT_FALSE(bar->fillImage);
    AddParts();
    // The refresh keeps running after a failed lookup, so parts added later are picked up at its
    // next turn without a restart.
    Step(7);
    EXPECT_TRUE(bar->fillImage);
}

TEST_F(WorldHealthBarTest, TheDeathFadeSwitchesTheBarOffAndAnInactiveBarDoesNotFade) {
    AddParts();
    TagCamera();
    Step();
    owner->maxHealth = 15;
    owner->health = 0;
    bar->label->color = engine::Color(1.f, 0.5f, 0.f, 1.f);
    const float start = engine::Time::time();
    // No frame runs between the health change and this call, so the empty fill checked next comes
    // from FadeOut and not from the timer.
    bar->FadeOut();
    EXPECT_FLOAT_EQ(Fill(), 0.f) << "the fade starts with a fresh fill";
    Step(41); // 0.68 s
    // A full fade would take 90 frames, or 1.5 s, so alpha is about 0.54 here. Reaching 0.08 takes
    // 0.92 of that time, the 1.38 s expected below.
    EXPECT_NEAR(bar->canvasGroup->alpha(), 1.f - 41.f / 90.f, 1e-3f);
    EXPECT_NEAR(bar->label->color.a, bar->canvasGroup->alpha(), 1e-6f);
    EXPECT_FLOAT_EQ(bar->label->color.g, 0.5f);
    const bool done = StepUntil([&] { return !bar->gameObject()->activeSelf(); }, 120);
    ASSERT_TRUE(done);
    EXPECT_NEAR(engine::Time::time() - start, 1.38f, 0.03f) << "off at alpha 0.08";

    bar->ShowOpaque();
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha(), 1.f);
    EXPECT_FLOAT_EQ(bar->label->color.a, 1.f);
    // Called while the bar is still switched off. The 120 frames after it is switched on again are
    // 2 s, longer than a whole fade, so one that had started or been put off would show.
    bar->FadeOut();
    bar->gameObject()->SetActive(true);
    Step(120);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "an inactive bar does not fade";
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha(), 1.f);
}

} // namespace
