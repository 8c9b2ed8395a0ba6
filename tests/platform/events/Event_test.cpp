// Delegate identity and the multicast rules of events.
#include <stdexcept>

#include "platform/events/Event.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Hit and Other share a signature, so two delegates on one object differ by method alone. As a
// component, it also gives the delegates a lifetime to watch.
struct Counter : MonoBehaviour {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};

void FreeA() {}
void FreeB() {}

class Events : public lh::test::EngineTest {};

TEST_F(Events, DelegateIdentity) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    auto* d = GameObject::Create("d")->AddComponent<Counter>();
    auto lambda = [] {};
    Action<> l1 = [] {};
    Action<> l2 = [] {};
    // A copy keeps the identity of l1. The lambda in l2 has the same text but is a separate one.
    Action<> copy = l1;
    struct Case {
        const char* what;
        Action<> a, b;
        bool equal;
    };
    // Unsubscribing relies on this equality: a delegate built anew from the same object and method
    // must equal the one that was added.
    Case cases[] = {
        {"same binding twice", Action<>(c, &Counter::Hit), Action<>(c, &Counter::Hit), true},
        {"other method", Action<>(c, &Counter::Hit), Action<>(c, &Counter::Other), false},
        {"other object", Action<>(c, &Counter::Hit), Action<>(d, &Counter::Hit), false},
        {"copies of one lambda", l1, copy, true},
        {"separate lambdas", l1, l2, false},
        {"one lambda object wrapped twice", Action<>(lambda), Action<>(lambda), true}, // function pointer
        {"same free function", Action<>(&FreeA), Action<>(&FreeA), true},
        {"other free function", Action<>(&FreeA), Action<>(&FreeB), false},
    };
    for (auto& k : cases) EXPECT_EQ(k.a == k.b, k.equal) << k.what;
}

TEST_F(Events, DelegateBoundToADestroyedObjectDoesNothing) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Action<> hit(c, &Counter::Hit);
    int lambdaCalls = 0;
    // A lambda has no object of its own, so Bound ties it to c and it falls silent together with
    // c.
    Action<> bound = Action<>::Bound(c, [&] { ++lambdaCalls; });
    hit();
    bound();
    // Read while c still exists. After the destruction only the local counter can be checked.
    EXPECT_EQ(c->hits, 1);
    Object::DestroyImmediate(c->gameObject());
    hit(); // would be a call into freed memory
    bound();
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_TRUE(hit.IsOrphaned());
    Step();
}

TEST_F(Events, MulticastRules) {
    std::string trace;
    Action<int> a = [&](int v) { trace += "a" + std::to_string(v); };
    Action<int> b = [&](int v) { trace += "b" + std::to_string(v); };
    Event<int> ev;
    ev.Raise(0); // nothing subscribed: no effect
    ev += a;
    ev += b;
    ev += a; // duplicates run twice
    ev.Raise(1);
    EXPECT_EQ(trace, "a1b1a1");
    trace.clear();
    ev -= a; // the last occurrence goes
    // Taking away the last a leaves a, b. Removing the first one would have given "b2a2".
    ev.Raise(2);
    EXPECT_EQ(trace, "a2b2");
    trace.clear();
    ev -= Action<int>([](int) {}); // never added: unchanged
    ev.Raise(3);
    EXPECT_EQ(trace, "a3b3");
    // Both current subscribers are dropped and b alone remains.
    ev.Set(b); // `=` replaces
    trace.clear();
    ev.Raise(4);
    EXPECT_EQ(trace, "b4");
}

TEST_F(Events, RaiseUsesASnapshotAndAThrowStopsIt) {
    Event<> ev;
    std::string trace;
    Action<> second = [&] { trace += "second "; };
    Action<> first = [&] {
        trace += "first ";
        // The running raise works on the list as it was at the start, so second is still called
        // and the new listener is not.
        ev -= second; // removed for the next raise only
        ev += Action<>([&] { trace += "added "; });
    };
    ev += first;
    ev += second;
    ev.Raise();
    EXPECT_EQ(trace, "first second ");
    trace.clear();

    Event<> failing;
    failing += Action<>([&] { trace += "x "; });
    // The exception reaches whoever raised the event, and the listeners after this one are
    // skipped.
    failing += Action<>([] { throw std::runtime_error("listener failed"); });
    failing += Action<>([&] { trace += "never "; });
    EXPECT_THROW(failing.Raise(), std::runtime_error);
    EXPECT_EQ(trace, "x ");
}

} // namespace
