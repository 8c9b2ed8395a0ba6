#include "tests/support/EngineTest.h"

namespace lh::test {

void EngineTest::SetUp() {
    engine::Runtime::Reset();
    EventLog::Clear();
}

void EngineTest::TearDown() {
    engine::Runtime::Reset();
    EventLog::Clear();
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
