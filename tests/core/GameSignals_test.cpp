// Signals: listener order, duplicates, removal of the last occurrence, snapshot raises, throwing
// listeners and the reset of the shared signals.
#include "core/GameSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lh::GameSignal;
using lh::GameSignalHandler;

// Checks in which order, and how often, a signal calls its listeners while the list is being
// changed. Most cases are rows of a table: each row arranges listeners on a fresh signal, which is
// then raised a number of times, and the calls written down by the recorder are compared with the
// expected list. The recorder's two methods write different prefixes, so the list shows both who
// was called and with which message. Exceptions and the shared signals have tests of their own.
struct Recorder {
    std::vector<std::string> calls;
    void First(std::string m) { calls.push_back("first:" + m); }
    void Second(std::string m) { calls.push_back("second:" + m); }
};

// One row of the table: arrange sets up the listeners, raises says how often the signal is sent,
// and expected holds the recorded calls in order. An empty list means that no recorder method may
// run.
struct SignalCase {
    const char* name;
    std::function<void(GameSignal<std::string>&, Recorder&)> arrange;
    int raises;
    std::vector<std::string> expected;
};

// GoogleTest finds this by its name and parameter type, and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalEdgeCases : public ::testing::TestWithParam<SignalCase> {};

// Builds a new handler on each call. Handlers bound to the same object and method compare equal,
// which is why the cases can remove a listener without keeping the handler they added.
GameSignalHandler<std::string> FirstOf(Recorder& r) { return {&r, &Recorder::First}; }
GameSignalHandler<std::string> SecondOf(Recorder& r) { return {&r, &Recorder::Second}; }

TEST_P(SignalEdgeCases, CallsTheExpectedListeners) {
    const SignalCase& c = GetParam();
    GameSignal<std::string> signal;
    Recorder r;
    c.arrange(signal, r);
    // Messages are numbered from m0, so an expected entry such as second:m1 also tells in which
    // raise the call happened.
    for (int i = 0; i < c.raises; ++i) signal.Raise("m" + std::to_string(i));
    EXPECT_EQ(r.calls, c.expected);
}

// The function at the end turns each case name into a part of the test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SignalEdgeCases,
    ::testing::Values(SignalCase{"NoListeners", [](auto&, auto&) {}, 1, {}},
                      SignalCase{"InOrderOfAdding",
                                 [](auto& s, auto& r) {
                                     // Added in reverse on purpose, so a pass cannot come from any
                                     // other natural order of the two.
                                     s.AddListener(SecondOf(r));
                                     s.AddListener(FirstOf(r));
                                 },
                                 1,
                                 {"second:m0", "first:m0"}},
                      SignalCase{"AddedTwiceCalledTwice",
                                 [](auto& s, auto& r) {
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(FirstOf(r));
                                 },
                                 1,
                                 {"first:m0", "first:m0"}},
                      SignalCase{"AddedTwiceRemovedOnceStillCalledOnce",
                                 [](auto& s, auto& r) {
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(FirstOf(r));
                                     s.RemoveListener(FirstOf(r)); // a new binding of the same pair is the same handler
                                 },
                                 1,
                                 {"first:m0"}},
                      SignalCase{"AddedTwiceRemovedTwice",
                                 [](auto& s, auto& r) {
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(FirstOf(r));
                                     s.RemoveListener(FirstOf(r));
                                     s.RemoveListener(FirstOf(r));
                                 },
                                 1,
                                 {}},
                      SignalCase{"RemoveTakesTheLastOccurrence",
                                 [](auto& s, auto& r) {
                                     // The list is first, second, first. Taking away the last
                                     // entry leaves first, second; taking away the earliest would
                                     // leave second, first, and the expected order tells the two
                                     // apart.
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(SecondOf(r));
                                     s.AddListener(FirstOf(r));
                                     s.RemoveListener(FirstOf(r));
                                 },
                                 1,
                                 {"first:m0", "second:m0"}},
                      SignalCase{"RemovingAnAbsentHandlerChangesNothing",
                                 [](auto& s, auto& r) {
                                     s.AddListener(FirstOf(r));
                                     // Same object but another method, so it is not the same
                                     // handler and the listener stays.
                                     s.RemoveListener(SecondOf(r));
                                 },
                                 1,
                                 {"first:m0"}},
                      SignalCase{"RemoveAllOnEmptyDoesNothing", [](auto& s, auto&) { s.RemoveAllListeners(); }, 1, {}},
                      SignalCase{"RemoveAllEmptiesTheList",
                                 [](auto& s, auto& r) {
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(FirstOf(r));
                                     s.AddListener(SecondOf(r));
                                     s.RemoveAllListeners();
                                 },
                                 1,
                                 {}},
                      SignalCase{"AddedDuringARaiseRunsFromTheNextRaise",
                                 [](auto& s, auto& r) {
                                     // In raise m0 the lambda adds the second listener, which is
                                     // not in the list that raise works through. In m1 it runs
                                     // once; the copy added during m1 would only be called by a
                                     // third raise.
                                     s.AddListener(GameSignalHandler<std::string>(
                                         [&s, &r](std::string) { s.AddListener(SecondOf(r)); }));
                                 },
                                 2,
                                 {"second:m1"}},
                      SignalCase{"RemovedDuringARaiseStillRunsInThatRaise",
                                 [](auto& s, auto& r) {
                                     // The remover comes first in the list, so the second listener
                                     // is already removed when its turn comes in m0. It still
                                     // runs, because the raise goes through a snapshot taken at
                                     // its start, and m1 no longer calls it.
                                     s.AddListener(GameSignalHandler<std::string>(
                                         [&s, &r](std::string) { s.RemoveListener(SecondOf(r)); }));
                                     s.AddListener(SecondOf(r));
                                 },
                                 2,
                                 {"second:m0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Listeners run in order inside Raise and the exception passes straight through it. The first has
// run by then and the third is not reached, which leaves 1 as the only entry.
TEST(GameSignal, AThrowingListenerStopsTheRaiseAndReachesTheSender) {
    GameSignal<> signal;
    std::vector<int> calls;
    signal.AddListener([&] { calls.push_back(1); });
    signal.AddListener([] { throw std::runtime_error("listener failed"); });
    signal.AddListener([&] { calls.push_back(3); });
    EXPECT_THROW(signal.Raise(), std::runtime_error);
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(GameSignals, ResetDropsEveryListenerOfTheOldSignals) {
    int oldCalls = 0, newCalls = 0;
    // Keeps hold of the signal from before the reset, to add a listener to it and to compare it
    // with its replacement at the end.
    auto oldMessage = lh::GameSignals::Message;
    oldMessage->AddListener([&](std::string) { ++oldCalls; });
    lh::GameSignals::DataChanged->AddListener([&] { ++oldCalls; });

    lh::GameSignals::ResetSignals();
    // Has to go through GameSignals again after the reset, since the earlier handle refers to a
    // signal that is no longer the shared one.
    lh::GameSignals::Message->AddListener([&](std::string) { ++newCalls; });
    lh::GameSignals::Message->Raise("hello");
    // Nothing was added to this signal after the reset, so a listener that survived would show up
    // in oldCalls.
    lh::GameSignals::DataChanged->Raise();

    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    EXPECT_NE(oldMessage, lh::GameSignals::Message);
}

} // namespace
