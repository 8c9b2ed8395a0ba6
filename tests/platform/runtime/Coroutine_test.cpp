// Every kind of wait, where in the frame it resumes, and when a routine stops.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/FrameHooks.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

// Update and LateUpdate log themselves, so the position of a routine's entry between "update" and
// "late" shows in which part of the frame it resumed.
struct Host : MonoBehaviour {
    void Update() override { EventLog::Add("update"); }
    void LateUpdate() override { EventLog::Add("late"); }

    Coroutine Steps() {
        EventLog::Add("step0");
        co_await NextFrame{};
        EventLog::Add("step1");
        co_await NextFrame{};
        EventLog::Add("step2");
    }
    Coroutine EndOfFrameRoutine() {
        co_await WaitForEndOfFrame{};
        EventLog::Add("eof");
    }
    // The label is taken by value because a coroutine's parameters are copied into its frame; a
    // reference to the caller's temporary would dangle once the first wait returns control.
    Coroutine Sleep(float s, std::string label) {
        co_await WaitForSeconds(s);
        EventLog::Add(label);
    }
    Coroutine SleepRealtime(float s, std::string label) {
        co_await WaitForSecondsRealtime(s);
        EventLog::Add(label);
    }
    Coroutine Forever() {
        for (int i = 0;; ++i) {
            EventLog::Add("tick" + std::to_string(i));
            co_await NextFrame{};
        }
    }
};

class Coroutines : public lh::test::EngineTest {
protected:
    // The first frame is spent here and its log entries are dropped, so a test starts with an
    // empty log and a host that has already been through Start.
    Host* MakeHost() {
        auto* h = GameObject::Create("host")->AddComponent<Host>();
        Step(); // past Start
        EventLog::Clear();
        return h;
    }
};

TEST_F(Coroutines, StartRunsToTheFirstWaitAndNextFrameResumesAfterUpdate) {
    Host* h = MakeHost();
    // The body runs inside StartCoroutine up to its first wait, so "step0" is logged before any
    // frame has passed.
    h->StartCoroutine(h->Steps());
    EXPECT_EQ(EventLog::Joined(), "step0");
    Step();
    EXPECT_EQ(EventLog::Joined(), "step0 update step1 late");
    Step();
    EXPECT_EQ(EventLog::Joined(), "step0 update step1 late update step2 late");
    // Running off the end of the body in the second frame also removes the routine from the
    // running count.
    EXPECT_EQ(Runtime::runningCoroutineCount(), 0);
}

TEST_F(Coroutines, EndOfFrameResumesAfterLateUpdate) {
    Host* h = MakeHost();
    h->StartCoroutine(h->EndOfFrameRoutine());
    Step();
    EXPECT_EQ(EventLog::Joined(), "update late eof");
}

TEST_F(Coroutines, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Sleep(0.1f, "scaled"));
    h->StartCoroutine(h->SleepRealtime(0.1f, "real"));
    // With a scale of 0 the ten frames add 0.2 s of real time but no scaled time, so just the
    // realtime wait of 0.1 s can end.
    Time::setTimeScale(0.f);
    Step(10, 0.02f);
    // The per-frame entries are taken out so that the comparison sees the routines' labels alone.
    EventLog::Lines().erase(std::remove_if(EventLog::Lines().begin(), EventLog::Lines().end(),
                                           [](auto& l) { return l == "update" || l == "late"; }),
                            EventLog::Lines().end());
    EXPECT_EQ(EventLog::Joined(), "real");
    Time::setTimeScale(1.f);
    Step(4, 0.02f);
    // Four frames make 0.08 s of scaled time, short of 0.1 s, so the last entry is still the
    // host's own.
    EXPECT_EQ(EventLog::Lines().back(), "late");
    Step(2, 0.02f); // 0.1 s of float frames lands a hair short of 0.1 on the fifth
    EXPECT_NE(EventLog::Joined().find("scaled"), std::string::npos);
}

TEST_F(Coroutines, TimerFiresOnTheFirstFrameAtOrPastItsEnd) {
    Host* h = MakeHost();
    struct Case {
        float wait;
        int framesBefore; // frames of 0.1 s that pass without firing
    };
    // A wait of 0.25 s is unfinished at 0.1 and 0.2 and fires at 0.3, hence two silent frames. A
    // wait shorter than one frame still needs the next frame to fire.
    for (Case c : {Case{0.001f, 0}, Case{0.1f, 0}, Case{0.25f, 2}, Case{1.0f, 9}}) {
        EventLog::Clear();
        h->StartCoroutine(h->Sleep(c.wait, "done"));
        for (int i = 0; i < c.framesBefore; ++i) {
            Step(1, 0.1f);
            EXPECT_EQ(EventLog::Joined().find("done"), std::string::npos) << c.wait;
        }
        Step(1, 0.1f);
        EXPECT_NE(EventLog::Joined().find("done"), std::string::npos) << c.wait;
    }
}

// The predicates capture this and read the flag afresh at each check, so a change made between
// frames is seen in the next one.
struct PredicateHost : MonoBehaviour {
    bool flag = false;
    Coroutine Until() {
        co_await WaitUntil([this] { return flag; });
        EventLog::Add("until");
        co_await WaitWhile([this] { return flag; });
        EventLog::Add("while");
    }
};

TEST_F(Coroutines, WaitUntilAndWaitWhileCheckOncePerFrame) {
    auto* h = GameObject::Create("p")->AddComponent<PredicateHost>();
    h->StartCoroutine(h->Until());
    // Three frames with the flag down must leave the routine waiting without a log entry.
    Step(3);
    EXPECT_EQ(EventLog::Joined(), "");
    h->flag = true;
    Step();
    EXPECT_EQ(EventLog::Joined(), "until");
    h->flag = false;
    Step();
    EXPECT_EQ(EventLog::Joined(), "until while");
}

struct Nested : MonoBehaviour {
    Coroutine Inner(int n) {
        for (int i = 0; i < n; ++i) {
            EventLog::Add("inner" + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Coroutine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
    }
    // Awaiting a routine directly runs it as part of this one: its first stretch executes at once,
    // its waits hold up the outer routine, and an exception it throws surfaces at the co_await,
    // where the try block can catch it.
    Coroutine Outer() {
        EventLog::Add("outer start");
        co_await Inner(2);
        EventLog::Add("outer after");
        try {
            co_await Failing();
        } catch (const std::exception& e) { EventLog::Add(std::string("caught ") + e.what()); }
    }
    Coroutine Uncaught() {
        co_await NextFrame{};
        throw std::runtime_error("nobody catches this");
    }
};

TEST_F(Coroutines, NestedRoutinesRunInlineAndPassTheirErrorsUp) {
    auto* h = GameObject::Create("n")->AddComponent<Nested>();
    h->StartCoroutine(h->Outer());
    EXPECT_EQ(EventLog::Joined(), "outer start inner0");
    // The start logs "inner0", the first frame "inner1", the second ends Inner and enters Failing,
    // and the third throws. The fourth frame shows that nothing more follows.
    Step(4);
    EXPECT_EQ(EventLog::Joined(), "outer start inner0 inner1 outer after caught inner failed");
    // With no outer routine to catch it, the error ends in the log as an exception, the frame loop
    // carries on, and the routine no longer counts as running.
    h->StartCoroutine(h->Uncaught());
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "nobody catches this"));
    EXPECT_EQ(Runtime::runningCoroutineCount(), 0);
}

TEST_F(Coroutines, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Forever());
    // Disabling silences Update and LateUpdate but not the routine, so the log holds ticks alone:
    // one from the start and one from each of the two frames.
    h->setEnabled(false);
    Step(2);
    EXPECT_EQ(EventLog::Joined(), "tick0 tick1 tick2");
    EventLog::Clear();
    h->gameObject()->SetActive(false);
    Step(2);
    h->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(EventLog::Joined(), ""); // never resumed on reactivation
    h->StartCoroutine(h->Forever());
    // Destroy takes effect later in the frame, so the routine still resumes once and logs "tick1"
    // before it is stopped; the other two frames add nothing.
    Object::Destroy(h->gameObject());
    Step(3);
    EXPECT_EQ(EventLog::Joined(), "tick0 tick1");
    EXPECT_EQ(Runtime::runningCoroutineCount(), 0);
}

TEST_F(Coroutines, StartingOnAnInactiveObjectIsRefused) {
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    // The call still returns a handle, one that reports not running, so callers can use the result
    // without a special case.
    CoroutineHandle c = h->StartCoroutine(h->Forever());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

struct Stopper : MonoBehaviour {
    CoroutineHandle self;
    Coroutine StopsItself() {
        EventLog::Add("before");
        co_await NextFrame{};
        // Stopping from inside cannot cut off code that is already executing. The body continues
        // to its next co_await and is not resumed from there.
        StopAllCoroutines();
        EventLog::Add("runs to its next wait");
        co_await NextFrame{};
        EventLog::Add("never");
    }
    Coroutine Loop() {
        for (;;) {
            EventLog::Add("loop");
            co_await NextFrame{};
        }
    }
};

TEST_F(Coroutines, StopCoroutineAndStoppingItselfFromInside) {
    auto* s = GameObject::Create("s")->AddComponent<Stopper>();
    s->StartCoroutine(s->StopsItself());
    Step(3);
    EXPECT_EQ(EventLog::Joined(), "before runs to its next wait");
    EventLog::Clear();
    CoroutineHandle loop = s->StartCoroutine(s->Loop());
    Step();
    s->StopCoroutine(loop);
    Step(2);
    // One entry comes from the start and one from the single frame before the stop.
    EXPECT_EQ(EventLog::Joined(), "loop loop");
    EXPECT_FALSE(loop.IsRunning());
}

struct Waiter : MonoBehaviour {
    Coroutine Short() {
        co_await NextFrame{};
        co_await NextFrame{};
        EventLog::Add("short done");
    }
    // Awaiting a handle waits for a routine that was started separately, unlike awaiting a
    // Coroutine, which runs it as part of the waiting one.
    Coroutine WaitsFor(CoroutineHandle other) {
        co_await other;
        EventLog::Add("waiter resumed");
    }
    Coroutine FixedWait() {
        co_await WaitForFixedUpdate{};
        EventLog::Add(Time::inFixedTimeStep() ? "fixed" : "not fixed");
    }
};

TEST_F(Coroutines, WaitingForAnotherStartedRoutineAndForTheFixedStep) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    CoroutineHandle s = w->StartCoroutine(w->Short());
    w->StartCoroutine(w->WaitsFor(s));
    // Short passes two waits and finishes in the second frame; the third leaves room for the
    // waiter to resume after it.
    Step(3);
    EXPECT_EQ(EventLog::Joined(), "short done waiter resumed");
    EventLog::Clear();
    w->StartCoroutine(w->FixedWait());
    // The frame of 0.03 s is long enough to include a fixed step, and the routine must resume
    // inside that step, where inFixedTimeStep is true.
    Step(1, 0.03f);
    EXPECT_EQ(EventLog::Joined(), "fixed");
}

struct OpHost : MonoBehaviour {
    Coroutine Await(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        EventLog::Add("op done");
    }
};

// Gives the test a public way to complete the operation at a moment it chooses.
struct ManualOp : AsyncOperation {
    void Finish() { Complete(); }
};

TEST_F(Coroutines, AwaitingAnOperationResumesInTheFrameItCompletes) {
    auto* h = GameObject::Create("o")->AddComponent<OpHost>();
    auto op = std::make_shared<ManualOp>();
    h->StartCoroutine(h->Await(op));
    Step(2);
    EXPECT_EQ(EventLog::Joined(), "");
    // The operation completes in the input phase, so the single frame that follows must both
    // finish it and resume the routine. The hook holds its own shared pointer to the operation.
    FrameHooks::Add(FramePhase::Input, [op] { op->Finish(); });
    Step();
    EXPECT_EQ(EventLog::Joined(), "op done");
}

// ---- The next-frame pass: kills, leaves and returns among many routines ------------------------

struct Crowd : MonoBehaviour {
    // Routines address their counter by index and not by reference, because starting one mid-pass
    // grows the vector and may move its elements.
    std::vector<int> ticks;
    std::vector<CoroutineHandle> handles;
    int fresh = -1; // index of the routine started mid-pass
    Coroutine Tick(int i) {
        for (;;) {
            ++ticks[i];
            co_await NextFrame{};
        }
    }
    // At `frame`, stops the victims (those before it in the pass have run this frame, those after have not).
    Coroutine Killer(int frame, std::vector<int> victims, bool startOne) {
        for (;;) {
            co_await NextFrame{};
            if (Time::frameCount() != frame) continue;
            for (int v : victims) StopCoroutine(handles[v]);
            if (startOne) { // its state is one of the victims', freed this instant
                fresh = static_cast<int>(ticks.size());
                // The counter must exist before the start, since Tick increments it inside
                // StartCoroutine. Both vectors have the same length at this point, so the new
                // routine's handle lands at the same index as its counter.
                ticks.push_back(0);
                handles.push_back(StartCoroutine(Tick(fresh)));
            }
        }
    }
    // Leaves the pass for a timer at frame 2 and comes back behind everyone.
    Coroutine Leaver() {
        for (;;) {
            co_await NextFrame{};
            if (Time::frameCount() == 2) co_await WaitForSeconds(0.001f);
        }
    }
};

TEST_F(Coroutines, ThePassSurvivesKillsAndLeavesAnywhereInIt) {
    constexpr int kTicks = 300; // more than one hand-over budget of the pass
    auto* c = GameObject::Create("crowd")->AddComponent<Crowd>();
    c->ticks.assign(kTicks, 0);
    // Start order is the order within the pass. The extra routines are slipped in between the
    // tickers and their handles are not kept, so handles[i] stays the handle of ticker i.
    for (int i = 0; i < kTicks; ++i) {
        if (i == 100) c->StartCoroutine(c->Leaver());
        // This killer sits behind ticker 20 and ahead of ticker 250, so in frame 3 one victim has
        // already run and the other has not.
        if (i == 150) c->StartCoroutine(c->Killer(3, {20, 250}, true));
        if (i == 160) c->StartCoroutine(c->Killer(4, {280}, false)); // moved down over holes by then
        c->handles.push_back(c->StartCoroutine(c->Tick(i)));
    }
    Step(6);
    for (int i = 0; i < kTicks; ++i) {
        int expected = 7;           // at the start, then once in each of 6 frames
        if (i == 20) expected = 4;  // killed at frame 3 after it ran
        if (i == 250) expected = 3; // killed at frame 3 before it ran
        if (i == 280) expected = 4; // killed at frame 4 after it moved
        EXPECT_EQ(c->ticks[i], expected) << i;
    }
    ASSERT_GE(c->fresh, 0);
    EXPECT_EQ(c->ticks[c->fresh], 4); // started at frame 3, then frames 4 to 6, once each
    EXPECT_FALSE(c->handles[20].IsRunning());
    EXPECT_FALSE(c->handles[250].IsRunning());
    // Of the 300 tickers three were killed and one was added, and the leaver and the two killers
    // loop on, which makes 301.
    EXPECT_EQ(Runtime::runningCoroutineCount(), kTicks - 3 + 1 + 3);
}

struct Nester : MonoBehaviour {
    // Read by KillsOuter one frame after the start, by which time the test has stored the handle;
    // Outer waits first for that reason.
    CoroutineHandle outer;
    Ref<GameObject> other;
    Coroutine Outer() {
        co_await NextFrame{};
        EventLog::Add("outer");
        // KillsOuter runs at once, inside Outer's own resumption, and stops the routine that is
        // starting it. Outer's frame has to stay alive until it reaches its next wait.
        StartCoroutine(KillsOuter());
        Object::DestroyImmediate(other); // its routine waits later in the pass
        EventLog::Add("outer runs to its next wait");
        co_await NextFrame{};
        EventLog::Add("never");
    }
    Coroutine KillsOuter() {
        StopCoroutine(outer);
        co_await NextFrame{};
        EventLog::Add("inner");
    }
    Coroutine After(std::string label) {
        for (;;) {
            co_await NextFrame{};
            EventLog::Add(label);
        }
    }
};

TEST_F(Coroutines, ARoutineOfThePassKilledFromARoutineItStarts) {
    auto* n = GameObject::Create("n")->AddComponent<Nester>();
    auto* victim = GameObject::Create("victim")->AddComponent<Nester>();
    n->other = victim->gameObject();
    n->outer = n->StartCoroutine(n->Outer());
    victim->StartCoroutine(victim->After("victim"));
    n->StartCoroutine(n->After("after"));
    Step(3);
    // In frame 1 Outer logs its two lines and "after" follows, while the destroyed victim stays
    // silent. KillsOuter joined during that pass, so it resumes in frame 2 behind "after". Frame 3
    // has just "after" left.
    EXPECT_EQ(EventLog::Joined(), "outer outer runs to its next wait after after inner after");
    EXPECT_EQ(Runtime::runningCoroutineCount(), 1);
}

TEST_F(Coroutines, FramesSitOnWholeCacheLinesAndAreRecycledBySize) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    // The routine is created but not handed to StartCoroutine, so this local owns its frame and
    // decides when it is freed.
    Coroutine a = h->Forever();
    auto line = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % detail::FramePool::LineSize; };
    EXPECT_EQ(line(a.handle().address()), 0u);
    void* first = a.handle().address();
    a = Coroutine(); // freed
    Coroutine b = h->Forever();
    // The same routine needs a frame of the same size, so the pool hands the freed block straight
    // back.
    EXPECT_EQ(b.handle().address(), first);
    // The sizes straddle 64 and 1024 bytes and go well beyond, and alignment must hold for all of
    // them. Free is given the same size that was passed to Allocate.
    for (size_t bytes : {1u, 64u, 65u, 1024u, 1025u, 5000u}) {
        void* p = detail::FramePool::Allocate(bytes);
        EXPECT_EQ(line(p), 0u) << bytes;
        detail::FramePool::Free(p, bytes);
    }
}

// ---- Invoke --------------------------------------------------------------------------------------

struct Invoker : MonoBehaviour {
    int calls = 0;
    void Awake() override {
        // C++ cannot look up a method by its name at run time, so Invoke finds its target through
        // the callback registered here.
        RegisterMessage("Ping", [this] {
            ++calls;
            EventLog::Add("ping@" + std::to_string(Time::frameCount()));
        });
    }
};

TEST_F(Coroutines, InvokeByNameCancelAndRepeat) {
    auto* inv = GameObject::Create("i")->AddComponent<Invoker>();
    inv->Invoke("Ping", 0.05f);
    EXPECT_TRUE(inv->IsInvoking("Ping"));
    // Two frames reach 0.04 s, short of the 0.05 s delay; the third reaches 0.06 s and fires the
    // call, after which nothing is pending.
    Step(2, 0.02f);
    EXPECT_EQ(inv->calls, 0);
    Step(1, 0.02f);
    EXPECT_EQ(inv->calls, 1);
    EXPECT_FALSE(inv->IsInvoking());

    inv->InvokeRepeating("Ping", 0.f, 0.01f); // faster than the frame: catches up
    inv->setEnabled(false);                   // invokes survive disabling
    Step(1, 0.02f);
    Step(1, 0.02f);
    EXPECT_GE(inv->calls, 3);
    // Cancelling ends the repetition for good: three more frames leave the count where it was.
    inv->CancelInvoke("Ping");
    int before = inv->calls;
    Step(3, 0.02f);
    EXPECT_EQ(inv->calls, before);

    // Nothing is registered under this name, which shows up as a logged error and not as an
    // exception out of the frame.
    inv->Invoke("Missing", 0.f);
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing"));
}

TEST_F(Coroutines, InvokesDieWithTheirBehaviour) {
    auto* inv = GameObject::Create("i")->AddComponent<Invoker>();
    inv->InvokeRepeating("Ping", 0.f, 0.1f);
    // Invokes differ from routines here: deactivating the object stops its routines, yet the
    // repeating call goes on.
    inv->gameObject()->SetActive(false); // survives deactivation
    Step(1, 0.1f);
    Step(1, 0.1f);
    EXPECT_GE(inv->calls, 1);
    // The registered callback captures the behaviour's this pointer, so a call left pending would
    // touch freed memory. Five frames of 0.1 s give the repeating call ample time to come due, and
    // the counter cannot be read any more because it died with the object.
    Object::DestroyImmediate(inv->gameObject());
    Step(5, 0.1f);
    SUCCEED(); // no call into the destroyed behaviour (the sanitizers watch)
}

} // namespace
