// The level clock (ticks, pause, restart, the invoke it runs on) and the star reveal of the result
// panel.
#include "minigames/tracing/LevelTimer.h"

#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/StarRevealPanel.h"
#include "platform/audio/AudioSource.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::LevelTimer;
using lh::StarRevealPanel;

// Tests the level clock and the star reveal of the result panel with two fixtures. Clock drives a
// timer either by calling Tick directly, for exact counts, or by running frames, for its
// scheduling. Reveal builds the panel with its animators, a star count source and an audio object,
// then runs the reveal coroutine and reads the outcome from the animator flags and the audio play
// log.
class Clock : public lh::test::TracingTest {
protected:
    LevelTimer* MakeTimer() {
        auto* go = GameObject::CreateUI("Clock");
        text = go->AddComponent<engine::Text>();
        LevelTimer* timer = go->AddComponent<LevelTimer>();
        Step(); // Start: the text is taken from the object
        return timer;
    }
    static void Ticks(LevelTimer* timer, int n) {
        for (int i = 0; i < n; ++i) timer->Tick();
    }
    engine::Text* text = nullptr;
};

TEST_F(Clock, WholeSecondsAfterTicks) {
    // The clock counts ticks: 100 ticks are exactly one second and 1,500 are the par of 15 s.
    struct Case {
        int ticks;
        int seconds;
        float elapsed;
    };
    // One tick is 0.01 s and whole seconds are cut off, not rounded: 99 ticks still show 0 and 150
    // ticks show 1.
    for (const Case& c : {Case{99, 0, 0.99f}, Case{100, 1, 1.f}, Case{150, 1, 1.5f}, Case{1500, 15, 15.f}}) {
        LevelTimer* timer = MakeTimer();
        timer->StartTimer();
        // Cancelling the schedule leaves the timer running, so ticks made by hand still count.
        timer->CancelInvoke(); // the ticks of this case only
        Ticks(timer, c.ticks);
        EXPECT_EQ(timer->seconds, c.seconds) << c.ticks;
        EXPECT_EQ(text->text(), std::to_string(c.seconds)) << c.ticks;
        EXPECT_FLOAT_EQ(timer->elapsed, c.elapsed) << c.ticks;
        if (c.ticks == 1500) {
            // An exact bound, as EXPECT_FLOAT_EQ tolerates small rounding and would accept a value
            // slightly above 15.
            EXPECT_LE(timer->elapsed, 15.f); // still inside the par's three stars
        }
    }
}

TEST_F(Clock, StartWhileRunningKeepsTheTimeAndRestartResetsIt) {
    LevelTimer* timer = MakeTimer();
    timer->StartTimer();
    Step(30, 0.01f);
    const float elapsed = timer->elapsed;
    // Thirty frames of 10 ms give about 0.3 s; the lower bound leaves room for ticks falling on a
    // frame's edge.
    EXPECT_GT(elapsed, 0.25f);
    timer->StartTimer();
    EXPECT_EQ(timer->elapsed, elapsed);
    timer->RestartTimer();
    EXPECT_EQ(timer->elapsed, 0.f);
    EXPECT_EQ(timer->seconds, 0);
    EXPECT_TRUE(timer->running);
}

TEST_F(Clock, AFrameOfFiftyMillisecondsCountsFiveTicks) {
    LevelTimer* timer = MakeTimer();
    timer->StartTimer();
    // The extra millisecond makes the next frame end at 51 ms, so the ticks due at 10, 20, 30, 40
    // and 50 ms fall clearly inside it. With the first one that makes six ticks, or 0.06 s.
    Step(1, 0.001f); // the first tick is due at once
    EXPECT_FLOAT_EQ(timer->elapsed, 0.01f);
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(timer->elapsed, 0.06f);
}

TEST_F(Clock, PausedTicksDoNotCount) {
    LevelTimer* timer = MakeTimer();
    timer->StartTimer();
    Step(10, 0.01f);
    const float elapsed = timer->elapsed;
    timer->Pause();
    Step(20, 0.01f);
    EXPECT_EQ(timer->elapsed, elapsed);
    // A pause keeps the tick scheduled and merely ignores it, so Resume has nothing to schedule
    // again.
    EXPECT_TRUE(timer->IsInvoking(LevelTimer::TickName));
    timer->Resume();
    Step(10, 0.01f);
    EXPECT_GT(timer->elapsed, elapsed);
}

TEST_F(Clock, StopCancelsEveryInvokeOfTheComponent) {
    LevelTimer* timer = MakeTimer();
    int other = 0;
    // Due after 0.5 s, while the frames below add up to 0.65 s, so it would have run had StopTimer
    // cancelled just its own tick. Anything else scheduled on this component ends with the clock.
    timer->Invoke(
        "Other", [&other] { ++other; }, 0.5f);
    timer->StartTimer();
    Step(5, 0.01f);
    timer->StopTimer();
    const float elapsed = timer->elapsed;
    Step(60, 0.01f);
    EXPECT_FALSE(timer->running);
    EXPECT_EQ(timer->elapsed, elapsed);
    EXPECT_EQ(other, 0);
}

TEST_F(Clock, TwoDigits) {
    EXPECT_EQ(LevelTimer::FormatTwoDigits(7), "07");
    EXPECT_EQ(LevelTimer::FormatTwoDigits(12), "12");
}

class Reveal : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        // The play log is shared by all audio sources and outlives a test, so earlier sounds would
        // be counted.
        engine::AudioSource::ClearPlayLog();
        auto* audioObject = GameObject::Create("PuzzleAudio");
        audioObject->SetActive(false);
        for (int i = 0; i < 2; ++i) audioObject->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        // The clip's name is what StarSounds counts in the play log.
        audioObject->AddComponent<lh::PathGameAudio>()->Clip5 = engine::AudioClip::Create("Star", 0.1f);
        audioObject->SetActive(true);

        auto* clock = GameObject::Create("Clock");
        timer = clock->AddComponent<LevelTimer>();
        // The reveal takes its star count from here; Start sets it for each case.
        timer->starTimer = GameObject::CreateUI("Stars")->AddComponent<lh::StarTimer>();

        auto* go = GameObject::CreateUI("Result");
        // Inactive until the animators and the text exist, because the panel looks them up by name
        // when it wakes.
        go->SetActive(false);
        lh::test::AnimatorWith(go, {std::string(StarRevealPanel::PlayParameter)});
        auto* group = GameObject::CreateUI(std::string(StarRevealPanel::StarGroupName), go->transform());
        for (std::string_view name : StarRevealPanel::StarNames)
            lh::test::AnimatorWith(GameObject::CreateUI(std::string(name), group->transform()),
                                   {std::string(StarRevealPanel::PlayParameter)});
        GameObject::CreateUI(std::string(StarRevealPanel::MessageName), go->transform())->AddComponent<engine::Text>();
        panel = go->AddComponent<StarRevealPanel>();
        go->SetActive(true);
        Step();
    }

    // Which stars have been played, as "1 2 ..".
    std::string Played() const {
        // The digits are joined without spaces, so the first two stars read as 12.
        std::string played;
        const engine::Ref<engine::Animator> stars[3] = {panel->star1Animator, panel->star2Animator,
                                                        panel->star3Animator};
        for (int i = 0; i < 3; ++i)
            if (stars[i]->GetBool(StarRevealPanel::PlayParameter)) played += std::to_string(i + 1);
        return played;
    }
    static int StarSounds() {
        int n = 0;
        for (const auto& record : engine::AudioSource::PlayLog()) n += record.clip == "Star";
        return n;
    }
    void Start(int stars) {
        timer->starTimer->StarCount = stars;
        // The flag has to be up before the coroutine starts, as the reveal shows nothing without
        // it.
        panel->revealEnabled = true;
        panel->StartCoroutine(panel->RevealStars());
    }

    LevelTimer* timer = nullptr;
    StarRevealPanel* panel = nullptr;
};

TEST_F(Reveal, AwakeFindsTheAnimatorsAndTheText) {
    EXPECT_TRUE(panel->panelAnimator);
    EXPECT_TRUE(panel->star1Animator);
    EXPECT_TRUE(panel->star2Animator);
    EXPECT_TRUE(panel->star3Animator);
    ASSERT_TRUE(panel->messageText);
    panel->SetText("Well done");
    panel->SetText("");
    EXPECT_EQ(panel->messageText->text(), "Well done");
}

TEST_F(Reveal, TwoStarsHalfASecondApartWithASoundEach) {
    Start(2);
    // The first star appears within the call that starts the coroutine, before any frame has run.
    EXPECT_EQ(Played(), "1");
    EXPECT_EQ(StarSounds(), 1);
    // 24 frames of 20 ms make 0.48 s, just short of the half second; the two frames after that
    // reach 0.52 s and bring the second star.
    Step(24, 0.02f);
    EXPECT_EQ(Played(), "1");
    Step(2, 0.02f);
    EXPECT_EQ(Played(), "12");
    EXPECT_EQ(StarSounds(), 2);
    // Another 1.2 s would be long enough for a third star if the count were ignored.
    Step(60, 0.02f);
    EXPECT_EQ(Played(), "12");
    EXPECT_EQ(panel->stars, 2);
}

TEST_F(Reveal, StarCountsOutsideOneToThreeShowNone) {
    for (int stars : {0, -1, 4}) {
        // Clears flags and sounds of the previous count, so each pass starts from nothing.
        panel->ResetStars();
        engine::AudioSource::ClearPlayLog();
        Start(stars);
        Step(60, 0.05f);
        // Counts out of range are refused and not clamped: 4 does not become three stars.
        EXPECT_EQ(Played(), "") << stars;
        EXPECT_EQ(StarSounds(), 0) << stars;
    }
}

TEST_F(Reveal, CustomTextModeRevealsThreeWhateverTheTimerSays) {
    // The session's presence is enough to override the timer's count of 1.
    GameObject::Create("Session")->AddComponent<lh::PathGameSession>();
    Start(1);
    // 1.2 s covers stars at 0, 0.5 and 1 s.
    Step(60, 0.02f);
    EXPECT_EQ(Played(), "123");
    EXPECT_EQ(StarSounds(), 3);
}

TEST_F(Reveal, ResetStarsStopsARunningRevealAndClearsEveryAnimation) {
    Start(3);
    panel->PlayIntro();
    EXPECT_TRUE(panel->panelAnimator->GetBool(StarRevealPanel::PlayParameter));
    panel->ResetStars();
    EXPECT_FALSE(panel->revealEnabled);
    EXPECT_FALSE(panel->panelAnimator->GetBool(StarRevealPanel::PlayParameter));
    EXPECT_EQ(Played(), "");
    // Three seconds would let a surviving coroutine show the other two stars.
    Step(60, 0.05f);
    EXPECT_EQ(Played(), "");
    // The one sound is that of the first star, played before the reset.
    EXPECT_EQ(StarSounds(), 1);
}

TEST_F(Reveal, NothingWithoutTheFlag) {
    timer->starTimer->StarCount = 3;
    // Started directly, since the Start helper would raise the flag.
    panel->StartCoroutine(panel->RevealStars());
    Step(60, 0.05f);
    EXPECT_EQ(Played(), "");
    EXPECT_EQ(StarSounds(), 0);
}

} // namespace
