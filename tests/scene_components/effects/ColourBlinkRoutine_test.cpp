// The colour blink routine: blink counts as float32 gives them, shrinking phases in physics steps,
// the colours written and the ways it ends early.
#include "tests/support/EngineTest.h"

#include "platform/render/MeshRenderer.h"
#include "scene_components/effects/ColourBlinkRoutine.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using engine::Color;
using lh::ColourBlinkSettings;

// Stands in for the component that owns the settings and starts the blink.
class BlinkOwner : public engine::MonoBehaviour {
public:
    std::shared_ptr<ColourBlinkSettings> settings = std::make_shared<ColourBlinkSettings>();
    engine::CoroutineHandle Blink() { return StartCoroutine(lh::ColourBlinkRoutine(settings)); }
};

class ColourBlinkRoutineTest : public lh::test::EngineTest {
protected:
    static constexpr float kStep = 1.f / 64.f; // exact in binary, so phase lengths are whole steps

    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        auto* go = engine::GameObject::Create("Piece");
        renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<engine::Material>("Standard"));
        owner = go->AddComponent<BlinkOwner>();
        auto& s = *owner->settings;
        s.targetRenderer = renderer;
        s.baseColour = base;
        s.blinkColour = blink;
        s.fadeInTime = kStep;
        s.fadeOutTime = kStep;
    }

    Color Shown() { return renderer->material()->GetColor(ColourBlinkSettings::colourProperty); }

    // Runs a blink to its end, one physics step per frame; the colour after each step.
    std::vector<Color> Run(int limit = 2000) {
        std::vector<Color> shown;
        auto handle = owner->Blink();
        while (handle.IsRunning() && static_cast<int>(shown.size()) < limit) {
            Step(1, kStep);
            shown.push_back(Shown());
        }
        return shown;
    }
    static int Blinks(const std::vector<Color>& shown, const Color& blinkColour) {
        int count = 0;
        bool on = false;
        for (const Color& c : shown) {
            const bool now = c == blinkColour;
            if (now && !on) ++count;
            on = now;
        }
        return count;
    }

    const Color base{0.f, 0.f, 0.f, 1.f};
    const Color blink{1.f, 0.5f, 0.f, 0.f};
    engine::MeshRenderer* renderer = nullptr;
    BlinkOwner* owner = nullptr;
};

TEST_F(ColourBlinkRoutineTest, BlinkCountsAreWhatFloat32Gives) {
    struct Case {
        float blinkCount;
        int blinks;
    };
    // 5 steps of 0.2f leave just over 0.2f (five blinks); ten steps of 0.1f land just under (eight).
    const Case cases[] = {{0.f, 1}, {0.5f, 1}, {1.f, 1}, {2.f, 2}, {2.5f, 3}, {3.f, 3},
                          {4.f, 4}, {5.f, 5},  {6.f, 5}, {9.f, 8}, {10.f, 8}, {20.f, 16}};
    for (const Case& c : cases) {
        owner->settings->blinkCount = c.blinkCount;
        const auto shown = Run();
        EXPECT_EQ(Blinks(shown, blink), c.blinks) << "blinkCount " << c.blinkCount;
        // One step in, one step out per blink: the phases are shorter than a step after the first.
        EXPECT_EQ(shown.size(), static_cast<size_t>(2 * c.blinks)) << "blinkCount " << c.blinkCount;
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.back().Equals(base));
    }
}

TEST_F(ColourBlinkRoutineTest, CountsBelowOneAreRaisedInTheOwner) {
    for (float count : {0.f, -3.f, std::numeric_limits<float>::quiet_NaN()}) {
        owner->settings->blinkCount = count;
        EXPECT_EQ(Blinks(Run(), blink), 1) << count;
        EXPECT_EQ(owner->settings->blinkCount, 1.f) << count;
    }
}

TEST_F(ColourBlinkRoutineTest, PhasesShrinkWithTheScale) {
    auto& s = *owner->settings;
    s.blinkCount = 4.f;
    s.fadeInTime = 0.25f;  // 16 steps at scale 1
    s.holdTime = 0.125f;   // 8 steps
    s.fadeOutTime = 0.25f; // 16 steps
    const auto shown = Run();
    // Scales 1, 0.75, 0.5, 0.25: 40, 30, 20 and 10 steps.
    EXPECT_EQ(shown.size(), 100u);
    // The blink colour stands for the last fade-in step and the hold: 1 + 8 x scale.
    std::vector<int> blinkRuns;
    int run = 0;
    for (const Color& c : shown) {
        if (c == blink) {
            ++run;
        } else if (run > 0) {
            blinkRuns.push_back(run);
            run = 0;
        }
    }
    EXPECT_EQ(blinkRuns, (std::vector<int>{9, 7, 5, 3}));
    EXPECT_EQ(shown.back(), base);
}

TEST_F(ColourBlinkRoutineTest, FadesEveryChannelAndKeepsTheColourInTheOwner) {
    auto& s = *owner->settings;
    s.fadeInTime = 4 * kStep;
    auto handle = owner->Blink();
    EXPECT_EQ(Shown(), Color::white()) << "nothing is written before the first step";
    Step(1, kStep);
    const Color quarter{0.25f, 0.125f, 0.f, 0.75f};
    EXPECT_EQ(Shown(), quarter);
    EXPECT_EQ(s.currentColour, quarter);
    EXPECT_EQ(renderer->sharedMaterial(), renderer->material());
    while (handle.IsRunning()) Step(1, kStep);
    EXPECT_TRUE(s.currentColour.Equals(base));
}

TEST_F(ColourBlinkRoutineTest, TimingFollowsThePhysicsStepNotTheFrameRate) {
    auto& s = *owner->settings;
    s.blinkCount = 4.f;
    s.fadeInTime = 0.25f;
    s.holdTime = 0.125f;
    s.fadeOutTime = 0.25f;
    for (float frame : {kStep, 4 * kStep}) {
        auto handle = owner->Blink();
        int frames = 0;
        while (handle.IsRunning() && frames < 1000) {
            Step(1, frame);
            ++frames;
        }
        EXPECT_FLOAT_EQ(frames * frame, 100 * kStep) << "frames of " << frame;
    }
}

TEST_F(ColourBlinkRoutineTest, ZeroLengthPhasesTakeNoStep) {
    auto& s = *owner->settings;
    s.blinkCount = 3.f;
    s.fadeInTime = 0.f;
    s.fadeOutTime = 0.f;
    auto handle = owner->Blink();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Shown(), Color::white());
}

TEST_F(ColourBlinkRoutineTest, EndsWhenItCannotFinishOrLosesItsRenderer) {
    auto& s = *owner->settings;
    s.blinkCount = std::numeric_limits<float>::infinity();
    s.fadeInTime = s.fadeOutTime = 0.f;
    EXPECT_FALSE(owner->Blink().IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "blink count is too large"));

    s.blinkCount = 3.f;
    s.fadeInTime = s.fadeOutTime = 10 * kStep;
    auto handle = owner->Blink();
    Step(3, kStep);
    engine::Object::DestroyImmediate(renderer);
    Step(1, kStep);
    EXPECT_FALSE(handle.IsRunning());

    s.targetRenderer = nullptr;
    EXPECT_FALSE(owner->Blink().IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ColourBlinkRoutine has no renderer"));
}

} // namespace
