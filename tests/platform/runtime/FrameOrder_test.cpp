// Where in the frame new behaviours start, destroys land, early invokes run, and how many fixed
// steps a long frame takes.
#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/FrameHooks.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LifecycleRecorder.h"

using namespace engine;
using lh::test::EventLog;

namespace {

using Recorder = lh::test::LifecycleRecorder;

// Logs "eof" at the end of every frame, so a log shows what came before end-of-frame waits.
struct EndOfFrameWatch : MonoBehaviour {
    void Start() override { StartCoroutine(Watch()); }
    Coroutine Watch() {
        for (;;) {
            co_await WaitForEndOfFrame{};
            EventLog::Add("eof");
        }
    }
};

enum class Moment { FixedUpdate, Update, LateUpdate, EnableInUpdate };

// Makes (or enables) a recorded behaviour "child" once, at the chosen moment of an armed frame.
struct Maker : MonoBehaviour {
    Moment moment = Moment::Update;
    bool armed = false;
    Ref<Recorder> disabled; // for EnableInUpdate: made beforehand, switched off

    void FixedUpdate() override {
        if (moment == Moment::FixedUpdate) Act();
    }
    void Update() override {
        if (moment == Moment::Update || moment == Moment::EnableInUpdate) Act();
    }
    void LateUpdate() override {
        if (moment == Moment::LateUpdate) Act();
    }
    void Act() {
        if (!std::exchange(armed, false)) return;
        if (moment == Moment::EnableInUpdate) disabled->setEnabled(true);
        else GameObject::Create("child")->AddComponent<Recorder>();
        EventLog::Add("made");
    }
};

class FrameOrder : public lh::test::EngineTest {};

TEST_F(FrameOrder, BehavioursMadeDuringAFrameStartBeforeTheirFirstPassOfThatFrame) {
    struct Case {
        Moment moment;
        const char* frame;     // the frame it is made in
        const char* nextFrame; // its first Update
    };
    const Case cases[] = {
        {Moment::FixedUpdate, "child.Awake child.OnEnable made child.Start child.Update child.LateUpdate eof",
         "child.Update child.LateUpdate eof"},
        {Moment::Update, "child.Awake child.OnEnable made child.Start child.LateUpdate eof",
         "child.Update child.LateUpdate eof"},
        {Moment::LateUpdate, "child.Awake child.OnEnable made child.Start eof", "child.Update child.LateUpdate eof"},
        {Moment::EnableInUpdate, "child.OnEnable made child.Start child.LateUpdate eof",
         "child.Update child.LateUpdate eof"},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        auto* go = GameObject::Create("maker");
        auto* maker = go->AddComponent<Maker>();
        go->AddComponent<EndOfFrameWatch>();
        maker->moment = c.moment;
        if (c.moment == Moment::EnableInUpdate) {
            auto* r = GameObject::Create("child")->AddComponent<Recorder>();
            r->setEnabled(false);
            maker->disabled = r;
        }
        Step(1, 0.02f); // the maker starts; one fixed step per frame of 0.02 s
        EventLog::Clear();
        maker->armed = true;
        Step(1, 0.02f);
        EXPECT_EQ(EventLog::Joined(), c.frame) << static_cast<int>(c.moment);
        EventLog::Clear();
        Step(1, 0.02f);
        EXPECT_EQ(EventLog::Joined(), c.nextFrame) << static_cast<int>(c.moment);
        EventLog::Clear();
    }
}

struct Doomer : MonoBehaviour {
    Ref<GameObject> victim;
    void Update() override { Object::Destroy(victim); }
    void LateUpdate() override { EventLog::Add(std::string("late: victim ") + (victim ? "alive" : "gone")); }
};

struct EndOfFrameReporter : MonoBehaviour {
    Ref<GameObject> a, b;
    Coroutine Report() {
        co_await WaitForEndOfFrame{};
        EventLog::Add(std::string("eof: a ") + (a ? "alive" : "gone") + ", b " + (b ? "alive" : "gone"));
    }
};

TEST_F(FrameOrder, DestroyLandsAfterLateUpdateAndBeforeRendering) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Recorder>();
    auto* doomer = GameObject::Create("doomer")->AddComponent<Doomer>();
    auto* reporter = GameObject::Create("reporter")->AddComponent<EndOfFrameReporter>();
    Step();
    EventLog::Clear();
    doomer->victim = a;
    reporter->a = a;
    reporter->b = b;
    reporter->StartCoroutine(reporter->Report());
    Ref<GameObject> ra(a), rb(b);
    // A render hook sees the frame's updates' destroys done; one it calls itself lands at the end.
    FrameHooks::Add(FramePhase::Render, [ra, rb] {
        EventLog::Add(std::string("render: a ") + (ra ? "alive" : "gone"));
        Object::Destroy(rb.get());
    });
    Step();
    EXPECT_EQ(EventLog::Joined(),
              "a.Update b.Update a.LateUpdate b.LateUpdate late: victim alive "
              "a.OnDisable a.OnDestroy render: a gone eof: a gone, b alive b.OnDisable b.OnDestroy");
    EXPECT_FALSE(rb);
}

// A hook removed while its phase runs still runs that once, with what it holds still there; one
// added then first runs in the next frame.
TEST_F(FrameOrder, HooksChangedWhileTheirPhaseRuns) {
    auto label = std::make_shared<std::string>("b");
    int removed = 0;
    bool first = true;
    FrameHooks::Add(FramePhase::Render, [&] {
        EventLog::Add("a");
        if (!std::exchange(first, false)) return;
        FrameHooks::Remove(removed);
        FrameHooks::Add(FramePhase::Render, [] { EventLog::Add("c"); });
    });
    removed = FrameHooks::Add(FramePhase::Render, [label] { EventLog::Add(*label); });
    label.reset(); // the hook holds the only copy
    Step();
    EXPECT_EQ(EventLog::Joined(), "a b");
    EventLog::Clear();
    Step();
    EXPECT_EQ(EventLog::Joined(), "a c");
}

struct EarlyInvoker : MonoBehaviour {
    void Awake() override {
        RegisterMessage("Ping", [] { EventLog::Add("ping@" + std::to_string(Time::frameCount())); });
        Invoke("Ping", 0.f);
    }
    void Start() override { EventLog::Add("start"); }
    void Update() override {
        EventLog::Add("update@" + std::to_string(Time::frameCount()));
        if (Time::frameCount() == 1) Invoke("Ping", 0.f); // made during a frame: after Update, next frame
    }
};

TEST_F(FrameOrder, ZeroDelayInvokeMadeBeforeTheFirstFrameRunsBeforeItsUpdate) {
    GameObject::Create("i")->AddComponent<EarlyInvoker>();
    Step(2);
    EXPECT_EQ(EventLog::Joined(), "start ping@1 update@1 update@2 ping@2");
}

struct FixedCounter : MonoBehaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(FrameOrder, CarriedOverFixedTimeRespectsTheCap) {
    auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
    Step(1, 0.03f); // one step, 0.01 s carried over
    EXPECT_EQ(c->steps, 1);
    // maximumDeltaTime (1/3 s) over fixedDeltaTime (0.02 s) allows 16 steps, whatever was carried.
    for (int frame = 0; frame < 3; ++frame) {
        c->steps = 0;
        Step(1, 1.0f);
        EXPECT_EQ(c->steps, 16) << frame;
    }
    Time::setTimeScale(0.5f);
    c->steps = 0;
    Step(1, 1.0f);
    EXPECT_EQ(c->steps, 8);
    // Slow motion, where the scaled cap is below one step: the frames still gather one.
    Time::setTimeScale(0.01f);
    c->steps = 0;
    Step(150, 1.f / 60.f); // 0.025 s of game time
    EXPECT_EQ(c->steps, 1);
}

} // namespace
