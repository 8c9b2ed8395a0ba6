// Sequences: placement of appended, joined, inserted and prepended parts, intervals and callbacks,
// loops, nesting, and a part whose target dies.
#include <gtest/gtest.h>

#include "platform/tween/DOTween.h"
#include "platform/tween/Sequence.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

// Builds sequences from tweens on two plain floats and steps time by quarter seconds, then reads
// the floats and the event log to see where each part landed on the timeline. The helpers make
// linear tweens, so a value tells directly how far a part has run, and callbacks that record the
// frame in which they fired. The tests go from placement through loops and nesting to ownership, a
// dying target and early completion. Sequences are built before the first step, since parts can't
// be added once one has started.
class SequenceTest : public lh::test::EngineTest {
protected:
    // Quarters add up exactly in binary, so a step can land right on the border between two parts.
    static constexpr float Dt = 0.25f;
    void StepQ(int frames = 1) { Step(frames, Dt); }

    float a = 0.f, b = 0.f;
    // The lambdas hold the fixture's pointer, so these tweens may only run while the fixture
    // lives.
    Tween A(float end, float d) {
        return Tween::To([this] { return a; }, [this](float v) { a = v; }, end, d).SetEase(Ease::Linear);
    }
    Tween B(float end, float d) {
        return Tween::To([this] { return b; }, [this](float v) { b = v; }, end, d).SetEase(Ease::Linear);
    }
    // The text pointer is kept until the callback fires, so pass string literals. The frame number
    // is read at firing time, not here.
    static TweenCallback Mark(const char* what) {
        return [what] { EventLog::Add(what + std::string("@") + std::to_string(Time::frameCount())); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksPlaceOnTheTimeline) {
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 0.5f))          // a: 0..0.5
        .Join(B(1.f, 1.f))          // b: 0..1
        .AppendInterval(0.5f)       // 1..1.5
        .AppendCallback(Mark("cb")) // 1.5
        .Append(A(0.f, 0.5f))       // a back: 1.5..2
        .OnComplete(Mark("done"));
    // The joined b ends at 1, later than a at 0.5, and the interval starts from the later end: 1 +
    // 0.5 + 0.5 = 2.
    EXPECT_FLOAT_EQ(s.Duration(), 2.f);
    const int f0 = Time::frameCount();
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    StepQ(3); // 1.0
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 1.f);
    // Seven steps make 1.75, halfway through the way back from 1 to 0. Had the start been read
    // when the sequence was built, a would have started from 0 and stayed there.
    StepQ(3); // 1.75: the second a tween starts from 1
    EXPECT_FLOAT_EQ(a, 0.5f);
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.f);
    // The callback at 1.5 s is due on step 6 and the end at 2 s on step 8.
    EXPECT_EQ(EventLog::Joined(), "cb@" + std::to_string(f0 + 6) + " done@" + std::to_string(f0 + 8));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPrependAndJoinAfterAnInterval) {
    Sequence s = DOTween::Sequence();
    s.AppendInterval(1.f)
        .Join(A(1.f, 0.5f))           // joins the interval's start: 0..0.5, then moved by the prepend
        .Insert(0.25f, B(1.f, 0.25f)) // 0.25..0.5, moved too
        .InsertCallback(0.75f, Mark("at0.75"))
        .PrependInterval(0.5f); // everything 0.5 later
    // Interval 1 plus prepended 0.5. The joined and inserted parts end within the interval and add
    // nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    StepQ(2);
    EXPECT_EQ(a, 0.f);
    // At 0.75 a is halfway through 0.5..1, while b, moved to 0.75..1, is only at its start.
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.f);
    StepQ();
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_EQ(EventLog::Lines().size(), 0u);
    StepQ(); // 1.25: the callback at 0.75 + 0.5
    EXPECT_EQ(EventLog::Lines().size(), 1u);
}

TEST_F(SequenceTest, PrependPutsATweenFirst) {
    Sequence s = DOTween::Sequence();
    s.Append(A(2.f, 0.5f)).Prepend(B(1.f, 0.5f));
    StepQ(2);
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_FLOAT_EQ(a, 0.f);
    StepQ(2);
    EXPECT_FLOAT_EQ(a, 2.f);
}

TEST_F(SequenceTest, PartsFireTheirOwnCallbacksAndTheSequenceIsLinearByDefault) {
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 0.5f).OnStart(Mark("aStart")).OnComplete(Mark("aDone"))).AppendInterval(0.5f);
    // The delay is no multiple of the step, so the second step lands 0.125 s into the sequence, a
    // quarter of the way through the half-second part.
    s.SetDelay(0.375f).OnStart(Mark("seqStart"));
    const int f0 = Time::frameCount();
    StepQ(); // in the delay
    EXPECT_EQ(EventLog::Joined(), "");
    StepQ(); // 0.125 s past the delay
    EXPECT_FLOAT_EQ(a, 0.25f) << "linear: the sequence's own ease does not bend its parts";
    StepQ(2);
    auto at = [&](int k) { return std::to_string(f0 + k); };
    // The sequence's start is reported before its part's start in the same frame. The part ends at
    // 0.375 + 0.5 = 0.875 s, which the fourth step is the first to reach.
    EXPECT_EQ(EventLog::Joined(), "seqStart@" + at(2) + " aStart@" + at(2) + " aDone@" + at(4));
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
    int calls = 0;
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(2);
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The callback sits exactly on the loop border and must fire once there, not again for the new
    // loop.
    StepQ(); // end of loop 1 and start of loop 2 at once
    EXPECT_EQ(calls, 1);
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.5f) << "the part was rewound to its start value";
    StepQ();
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 0.5f)).Append(B(1.f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    StepQ(4);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 1.f);
    // Half a second into the backward pass, b has been undone but a has not: the parts are unwound
    // in reverse order.
    StepQ(2);
    EXPECT_FLOAT_EQ(b, 0.f);
    EXPECT_FLOAT_EQ(a, 1.f);
    StepQ(2);
    EXPECT_FLOAT_EQ(a, 0.f);
}

TEST_F(SequenceTest, NestedSequencesAndZeroLengthParts) {
    Sequence inner = DOTween::Sequence();
    inner.Append(B(1.f, 0.5f));
    Sequence outer = DOTween::Sequence();
    // The zero-length part takes no room on the timeline, so inner also starts at 0 and b is half
    // done after one step.
    outer.Append(A(5.f, 0.f)).Append(inner).AppendCallback(Mark("end"));
    StepQ();
    EXPECT_FLOAT_EQ(a, 5.f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    StepQ();
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_EQ(EventLog::Lines().size(), 1u);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, APartWhoseTargetDiesKillsTheSequenceQuietly) {
    GameObject* go = GameObject::Create("Piece");
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 0.5f).SetTarget(go)).AppendCallback(Mark("cb")).OnComplete(Mark("done")).OnKill(Mark("kill"));
    StepQ();
    Object::DestroyImmediate(go);
    StepQ(4);
    // An assert rather than an expect, because the next line reads the first entry. Neither the
    // part's callback nor the completion may be in the log.
    ASSERT_EQ(EventLog::Lines().size(), 1u);
    EXPECT_EQ(EventLog::Lines()[0].substr(0, 5), "kill@");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PartsBelongToTheSequence) {
    Tween part = A(1.f, 1.f);
    Sequence s = DOTween::Sequence();
    s.Append(part);
    StepQ();
    EXPECT_FLOAT_EQ(a, 0.25f) << "driven by the sequence, not twice";
    // A part can't be killed on its own; the request is refused with a log message and the part
    // plays on until its sequence is killed.
    part.Kill();
    EXPECT_TRUE(part.IsActive());
    EXPECT_TRUE(log.Contains("killed with its sequence"));
    Sequence other = DOTween::Sequence();
    other.Append(part); // already owned
    EXPECT_TRUE(log.Contains("already belongs to a sequence"));
    s.Append(B(1.f, 1.f)); // too late
    EXPECT_TRUE(log.Contains("once it has started"));
    s.Kill();
    EXPECT_FALSE(part.IsActive());
}

TEST_F(SequenceTest, CompleteRunsEveryPartAndCallbackToTheEnd) {
    int calls = 0;
    Sequence s = DOTween::Sequence();
    s.Append(A(1.f, 1.f)).AppendCallback([&] { ++calls; }).Append(B(2.f, 1.f));
    StepQ();
    // Only 0.25 s of 2 s has run, so b has not begun yet; completing still takes it to its end
    // value and fires the callback between the two parts.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 2.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsActive());
}

} // namespace
