// The tween scheduler: start capture, delays, loops, callbacks and their order, kills, pauses,
// unscaled time, zero duration and targets that die.
#include <gtest/gtest.h>

#include "platform/object/Object.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

// Drives single tweens through the scheduler in quarter-second steps and reads back values, handle
// state and the order of logged callbacks. Most tests follow one pattern: make a tween, step, then
// compare with a value worked out from the ease. Handles are checked after a kill, after a reset
// and when empty, since they outlive the tweens they name. Further tests cover the clock a tween
// follows, what ends it from outside, and changes made from inside a callback.
class TweenTest : public lh::test::EngineTest {
protected:
    static constexpr float Dt = 0.25f; // exact in binary, so positions land on the quarter

    // A float owned by an engine object, as a behaviour's field would be.
    struct Holder : Object {
        float value = 0.f;
    };

    void StepQ(int frames = 1) { Step(frames, Dt); }

    // Records each stage of a tween's life under a fixed word, so that tests can compare the whole
    // order as one string.
    static Tween Logged(Tween t) {
        return t.OnStart([] { EventLog::Add("start"); })
            .OnPlay([] { EventLog::Add("play"); })
            .OnUpdate([] { EventLog::Add("update"); })
            .OnStepComplete([] { EventLog::Add("step"); })
            .OnComplete([] { EventLog::Add("complete"); })
            .OnKill([] { EventLog::Add("kill"); });
    }

    float value = 0.f;
    // Has no owning object and leaves the ease at its default. The setter writes through the
    // fixture's pointer, and nothing is read or written until the tween is updated.
    Tween Plain(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, StartValueIsCapturedAtTheFirstUpdateAndTheDefaultEaseIsOutQuad) {
    Holder h;
    h.value = 5.f;
    Tween t = Tween::To(&h, &h.value, 10.f, 1.f);
    h.value = 2.f; // changed after creation, before the first update: the start is 2
    StepQ();
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so the value is 2 + 8 * 0.4375 = 5.5;
    // captured at creation, the start would have been 5.
    EXPECT_NEAR(h.value, 2.f + 8.f * 0.4375f, 1e-5f);
    StepQ();
    EXPECT_NEAR(h.value, 2.f + 8.f * 0.75f, 1e-5f);
    EXPECT_TRUE(t.IsPlaying());
    StepQ(2);
    EXPECT_FLOAT_EQ(h.value, 10.f);
    EXPECT_FALSE(t.IsActive()) << "auto-killed when complete";
}

TEST_F(TweenTest, CallbacksFireInOrderOnce) {
    Logged(Plain(1.f, 0.5f));
    // The half second ends on the second step, where step, complete and kill follow that frame's
    // update. The third step must add nothing.
    StepQ(3);
    EXPECT_EQ(EventLog::Joined(), "start play update update step complete kill");
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesTheRemainder) {
    Tween t = Plain(1.f, 1.f).SetDelay(0.375f).SetEase(Ease::Linear).OnStart([] { EventLog::Add("start"); });
    StepQ();
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(EventLog::Joined(), "");
    StepQ(); // 0.5 s in: 0.125 s past the delay
    EXPECT_EQ(EventLog::Joined(), "start");
    EXPECT_NEAR(value, 0.125f, 1e-6f);
    // Elapsed leaves the delay out: 0.5 - 0.375 = 0.125.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.125f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float expected[6]; // after each quarter second
    } cases[] = {
        {LoopType::Restart, {0.5f, 0.f, 0.5f, 1.f, 1.f, 1.f}},
        {LoopType::Yoyo, {0.5f, 1.f, 0.5f, 0.f, 0.f, 0.f}},
        {LoopType::Incremental, {0.5f, 1.f, 1.5f, 2.f, 2.f, 2.f}},
    };
    for (const auto& c : cases) {
        // The case before leaves its end value behind, and the next tween would take that as its
        // start.
        value = 0.f;
        int steps = 0;
        Plain(1.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        for (float e : c.expected) {
            StepQ();
            EXPECT_NEAR(value, e, 1e-6f) << int(c.type);
        }
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilledAndCompleteDoesNothing) {
    int steps = 0;
    Tween t = Plain(1.f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    StepQ(20);
    // 20 steps are 5 s, or ten loops of half a second.
    EXPECT_EQ(steps, 10);
    // A tween that loops without end has no final value to jump to, so this call has to leave it
    // playing.
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroDurationAppliesAtTheFirstUpdate) {
    Tween t = Logged(Plain(3.f, 0.f));
    EXPECT_EQ(value, 0.f);
    StepQ();
    EXPECT_EQ(value, 3.f);
    // Even with no duration the full chain of callbacks runs, all within one update.
    EXPECT_EQ(EventLog::Joined(), "start play update step complete kill");
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillCompleteAndKillTrueFireTheDocumentedCallbacks) {
    // Each act is a plain function pointer, so its lambda can't capture; the tween comes in as the
    // argument.
    struct Case {
        const char* name;
        void (*act)(Tween&);
        const char* log;
        float value;
    } cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, "kill", 0.4375f},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, "update step complete kill", 1.f},
        {"Complete", [](Tween& t) { t.Complete(); }, "update step complete kill", 1.f},
    };
    for (const auto& c : cases) {
        value = 0.f;
        Tween t = Logged(Plain(1.f, 1.f));
        StepQ();
        // Drops the start, play and first update, so the log holds only what the act itself
        // causes.
        EventLog::Clear();
        c.act(t);
        EXPECT_EQ(EventLog::Joined(), c.log) << c.name;
        EXPECT_NEAR(value, c.value, 1e-5f) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        StepQ();
        EXPECT_NEAR(value, c.value, 1e-5f) << c.name << ": nothing moves after";
    }
}

TEST_F(TweenTest, CompleteWithoutAutoKillKeepsTheTweenForARestart) {
    Tween t = Logged(Plain(1.f, 1.f).SetAutoKill(false).SetEase(Ease::Linear));
    // No step has run yet, so this call must also capture the start value and report start and
    // play. With auto-kill off, no kill follows.
    t.Complete(); // before it started: starts, then ends
    EXPECT_EQ(EventLog::Joined(), "start play update step complete");
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Restart puts the start value back at once, without waiting for an update.
    EXPECT_EQ(value, 0.f);
    StepQ();
    EXPECT_NEAR(value, 0.25f, 1e-6f);
}

TEST_F(TweenTest, AKilledHandleIsSafeAndItsSlotsAreNotConfused) {
    Tween a = Plain(1.f, 1.f);
    a.Kill();
    Tween b = Plain(2.f, 1.f); // may reuse a's slot after the sweep
    EXPECT_FALSE(a.IsActive());
    // Calls through a dead handle must do nothing and still allow chaining. If b had taken over
    // a's slot, a stray SetDelay would show up in b's delay below.
    a.SetEase(Ease::InQuad).SetDelay(3.f).Kill(true);
    a.Complete();
    EXPECT_EQ(a.Elapsed(), 0.f);
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(b.Delay(), 0.f);
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

TEST_F(TweenTest, PauseStopsTimeAndPlayResumesWithOnPlay) {
    Tween t = Plain(1.f, 1.f).SetEase(Ease::Linear).OnPlay([] { EventLog::Add("play"); }).OnPause([] {
        EventLog::Add("pause");
    });
    StepQ();
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // The paused steps are not made up later: after resuming, the value goes on from 0.25 to 0.5.
    StepQ(3);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    t.Play();
    StepQ();
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_EQ(EventLog::Joined(), "play pause play");
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsIgnoreTimeScaleZero) {
    Time::setTimeScale(0.f);
    Holder h;
    Tween scaled = Tween::To(&h, &h.value, 1.f, 1.f);
    Tween unscaled = Plain(1.f, 1.f).SetUpdate(true).SetEase(Ease::Linear);
    int calls = 0, scaledCalls = 0;
    // A delayed call ignores the time scale by default; the false passed to the next one ties it
    // to scaled time.
    DOVirtual::DelayedCall(0.5f, [&] { ++calls; });
    DOVirtual::DelayedCall(
        0.5f, [&] { ++scaledCalls; }, false);
    StepQ(2);
    EXPECT_EQ(h.value, 0.f);
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaledCalls, 0);
    StepQ(4);
    EXPECT_EQ(calls, 1) << "once";
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FALSE(unscaled.IsActive());
    Time::setTimeScale(1.f);
    // The steps at scale 0 gave the scaled call no time, so it needs its full 0.5 s from here.
    StepQ(2);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTargetOrLink) {
    GameObject* go = GameObject::Create("Owner");
    GameObject* linked = GameObject::Create("Linked");
    Holder h;
    // The target becomes go although the value lives in h, so destroying go must stop the writes
    // to h.
    Logged(Tween::To(&h, &h.value, 1.f, 1.f).SetTarget(go));
    Plain(1.f, 1.f).SetLink(linked).OnComplete([] { EventLog::Add("link complete"); }).OnKill([] {
        EventLog::Add("link kill");
    });
    Tween delayed = DOVirtual::DelayedCall(1.f, [] { EventLog::Add("called"); }).SetLink(go);
    StepQ();
    // This destroy is deferred while the next one is immediate, which is why the linked tween dies
    // a frame before the other.
    Object::Destroy(go);
    Object::DestroyImmediate(linked);
    EventLog::Clear();
    StepQ(8);
    // The deferred destroy lands at the end of the frame: one more update first.
    EXPECT_EQ(EventLog::Joined(), "update link kill kill");
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_LT(h.value, 1.f);
}

TEST_F(TweenTest, KillByTargetAndIdCountsTopLevelTweens) {
    Holder a, b;
    Tween::To(&a, &a.value, 1.f, 1.f);
    Tween::To(&a, &a.value, 2.f, 1.f);
    Tween other = Tween::To(&b, &b.value, 1.f, 1.f).SetId("fade");
    Plain(1.f, 1.f).SetId("fade");
    EXPECT_TRUE(DOTween::IsTweening(&a));
    EXPECT_EQ(DOTween::Kill(&a), 2);
    EXPECT_EQ(DOTween::Kill(&a), 0);
    EXPECT_FALSE(DOTween::IsTweening(&a));
    // The id matches tweens whatever their target: one on b and one with no owner. The second
    // argument sends them to their end values first.
    EXPECT_EQ(DOTween::Kill("fade", true), 2);
    EXPECT_EQ(b.value, 1.f) << "killed with complete";
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TwoTweensOnOneValueBothRunAndTheLaterWrites) {
    Holder h;
    Tween first = Tween::To(&h, &h.value, 10.f, 1.f).SetEase(Ease::Linear);
    Tween::To(&h, &h.value, -10.f, 0.5f).SetEase(Ease::Linear);
    StepQ(2);
    EXPECT_TRUE(first.IsActive());
    // Tweens update in the order they were made. After half a second the first writes 5 and the
    // second then writes -10 over it.
    EXPECT_EQ(h.value, -10.f);
    StepQ(2);
    // The second tween is over, so the first has the value to itself and reaches its own end.
    EXPECT_EQ(h.value, 10.f);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensMidPass) {
    Tween victim = Plain(5.f, 10.f);
    Tween chained;
    // This runs while the scheduler is going through its tweens, so the kill and the new tweens
    // must not upset the pass in progress.
    Plain(1.f, 0.25f).OnComplete([&] {
        victim.Kill();
        chained = Plain(2.f, 0.5f).SetEase(Ease::Linear);
        for (int k = 0; k < 100; ++k) Plain(0.f, 1.f); // grows the arrays while the pass runs
    });
    StepQ();
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(chained.Elapsed(), 0.f) << "made during the pass: starts next frame";
    StepQ();
    EXPECT_NEAR(chained.Elapsed(), 0.25f, 1e-6f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Plain(1.f, 0.5f).OnStart([] { throw std::runtime_error("boom"); });
    StepQ(2);
    // The exception is caught and logged by the engine; it neither leaves the step nor keeps the
    // tween from its end.
    EXPECT_EQ(value, 1.f);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenTest, FunctionPointerTweensTakeTheFastLaneAndStillComplete) {
    // Static because lambdas turned into function pointers can't capture. It is set again below,
    // since a static keeps its value if the test is repeated in one process.
    static float stored = 0.f;
    stored = 1.f;
    int done = 0;
    Tween::To(
        nullptr, [](void*) { return stored; }, [](void*, float v) { stored = v; }, 3.f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++done; });
    StepQ();
    EXPECT_FLOAT_EQ(stored, 2.f);
    // One step to finish and one more to show that completion isn't reported twice.
    StepQ(2);
    EXPECT_FLOAT_EQ(stored, 3.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TweensOfAResetWorldAreDropped) {
    Tween t = Plain(1.f, 10.f);
    StepQ();
    engine::Runtime::Reset();
    // Made after the reset, so the old handle has to stay dead even with a new tween in place.
    Tween fresh = Plain(1.f, 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

} // namespace
