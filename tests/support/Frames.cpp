// Bounded frame stepping for tests.
#include "tests/support/Frames.h"

#include "platform/runtime/FrameHooks.h"

#include <thread>

namespace lh::test {

bool StepFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        engine::FrameHooks::Run(engine::FramePhase::Input);
        // Tested after the hooks and before the deadline, so even a zero limit gives one full
        // pass.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void StepFramesFor(std::chrono::milliseconds duration) {
    // The condition never holds, so the deadline alone ends the loop and the false result carries
    // no news.
    StepFramesUntil([] { return false; }, duration);
}

} // namespace lh::test
