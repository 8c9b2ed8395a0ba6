/*
 * Resets the engine runtime and the event log before and after each test, because both outlive a
 * single fixture object, and supplies a stepping loop bounded by wall time. The log is one static
 * list, so clearing it keeps lines from reaching the next test.
 */
#include "tests/support/EngineTest.h"

#include <chrono>
#include <thread>

namespace lh::test {

void EngineTest::SetUp() {
    engine::Runtime::Reset();
    EventLog::Clear();
}

void EngineTest::TearDown() {
    engine::Runtime::Reset();
    EventLog::Clear();
}

bool EngineTest::StepRealtimeUntil(const std::function<bool()>& done, int limitMs, float dt) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        // Reached after `done` has failed, so a condition that holds past the deadline still
        // returns true.
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Runtime::Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string>& EventLog::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

std::string EventLog::Joined(const char* sep) {
    std::string out;
    for (auto& l : Lines()) {
        if (!out.empty()) out += sep;
        out += l;
    }
    return out;
}

} // namespace lh::test
