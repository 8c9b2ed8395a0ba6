// Behaviour types that step runs of themselves in the update pass: the pass's order around other
// behaviours, entries switched off, destroyed or added during a run, the pass kept beside its run
// functions as holes close, and subclasses that override Update.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

struct Stepped : MonoBehaviour {
    using UpdateRunOwner = Stepped;
    static inline std::vector<size_t> runSizes; // the length of every run handed over

    std::function<void()> during; // done in this one's step
    void Update() override { Act(); }
    void Act() {
        EventLog::Add(gameObject()->name());
        if (during) during();
    }
    // Calls the step without dispatch: an entry of another type stepped here would show as such.
    static void UpdateRun(std::vector<MonoBehaviour*>& pass, size_t begin, size_t end) {
        runSizes.push_back(end - begin);
        for (size_t k = begin; k < end; ++k)
            if (auto* b = static_cast<Stepped*>(pass[k])) b->Act();
    }
};

struct Plain : MonoBehaviour {
    void Update() override { EventLog::Add(gameObject()->name()); }
};

struct Overriding : Stepped {
    void Update() override { EventLog::Add(gameObject()->name() + "!"); }
};

class UpdateRuns : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        Stepped::runSizes.clear();
    }
    template <class T> static T* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<T>(); }
    std::string Frame() {
        EventLog::Clear();
        Stepped::runSizes.clear();
        Step();
        return EventLog::Joined();
    }
};

TEST_F(UpdateRuns, NeighboursGoInOneCallInThePassOrder) {
    std::vector<Stepped*> s;
    for (const char* n : {"a", "b"}) s.push_back(Make<Stepped>(n));
    auto* p = Make<Plain>("p");
    for (const char* n : {"c", "d"}) s.push_back(Make<Stepped>(n));
    Make<Overriding>("o");
    s.push_back(Make<Stepped>("e"));
    Step(); // started
    EXPECT_EQ(Frame(), "a b p c d o! e");
    EXPECT_EQ(Stepped::runSizes, (std::vector<size_t>{2, 2, 1}));

    // A hole closes at the frame's end; the behaviour enabled again joins at the end.
    p->setEnabled(false);
    EXPECT_EQ(Frame(), "a b c d o! e");
    p->setEnabled(true);
    EXPECT_EQ(Frame(), "a b c d o! e p");
    EXPECT_EQ(Stepped::runSizes, (std::vector<size_t>{4, 1}));
}

TEST_F(UpdateRuns, ChangesMadeDuringARunAreSeenByItsLaterEntries) {
    auto* a = Make<Stepped>("a");
    auto* b = Make<Stepped>("b");
    auto* c = Make<Stepped>("c");
    auto* d = Make<Stepped>("d");
    Step();
    a->during = [&] { b->setEnabled(false); };
    c->during = [&] {
        Object::DestroyImmediate(d);
        Make<Stepped>("late"); // starts, and steps from the next frame
    };
    EXPECT_EQ(Frame(), "a c");
    a->during = nullptr;
    c->during = nullptr;
    b->setEnabled(true);
    EXPECT_EQ(Frame(), "a c late b");
    EXPECT_EQ(Stepped::runSizes, (std::vector<size_t>{4}));
}

} // namespace
