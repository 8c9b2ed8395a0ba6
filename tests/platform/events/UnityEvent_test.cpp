// UI events: run-time and persistent listeners, removal and snapshot calls.
#include <gtest/gtest.h>

#include <string>

#include "platform/events/UnityEvent.h"

namespace {

using engine::Action;
using engine::UnityEvent;

TEST(UnityEventTest, ListenerRules) {
    std::string calls;
    UnityEvent<int> ev;
    Action<int> a = [&](int v) { calls += "a" + std::to_string(v); };
    Action<int> b = [&](int v) { calls += "b" + std::to_string(v); };
    // Run-time removal does not touch this listener, and it is called before the others whatever
    // the order of adding.
    ev.AddPersistentListener([&](int v) { calls += "p" + std::to_string(v); });
    ev.AddListener(a);
    ev.AddListener(b);
    ev.AddListener(a);
    ev.Invoke(1);
    EXPECT_EQ(calls, "p1a1b1a1"); // persistent first, duplicates kept

    calls.clear();
    ev.RemoveListener(a); // the last equal one
    ev.Invoke(2);
    // The list is now a, b. Removing the first a instead would have given "p2b2a2".
    EXPECT_EQ(calls, "p2a2b2");

    calls.clear();
    // Clears the run-time list and leaves the persistent one.
    ev.RemoveAllListeners();
    ev.Invoke(3);
    EXPECT_EQ(calls, "p3");
    EXPECT_EQ(ev.GetPersistentEventCount(), 1);
    EXPECT_EQ(ev.RuntimeListenerCount(), 0u);
}

TEST(UnityEventTest, InvokeCallsASnapshot) {
    std::string calls;
    UnityEvent<> ev;
    Action<> late = [&] { calls += "late "; };
    Action<> second = [&] { calls += "second "; };
    ev.AddListener([&] {
        calls += "first ";
        ev.AddListener(late);
        ev.RemoveListener(second);
    });
    ev.AddListener(second);
    // Runs on the list as it stood at the call: second is still called although first removes it,
    // and late has to wait.
    ev.Invoke();
    EXPECT_EQ(calls, "first second ");
    calls.clear();
    // The list is now first, late. The callback adds late once more, but that copy also waits for
    // the next call, so "late" appears once.
    ev.Invoke();
    EXPECT_EQ(calls, "first late ");
}

} // namespace
