// The sample town's relay corner: the learner passes the relay on too early, then starts it and
// passes it on, and pulls the lever; the trace shows the relay's two answers in order and the gate
// its progress flag unlocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Player.h"
#include "app/SampleScenes.h"
#include "app/Trace.h"
#include "core/SignalRelayChain.h"
#include "platform/runtime/Runtime.h"
#include "tests/app/SampleScriptRun.h"

namespace {

using lh::app::Player;
using lh::app::SampleScenes;
using lh::app::Trace;

TEST(RelayCorner, TheRelayAnswersOnlyAfterItsStartAndTheLeverShowsTheGate) {
    auto r = lh::test::PlaySampleScript("relay-corner.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    std::vector<std::string> corner;
    for (const auto& line : Trace::Lines())
        if (line.milestone == SampleScenes::RelayStepMilestone ||
            line.milestone == SampleScenes::ObjectUnlockedMilestone)
            corner.push_back(line.milestone + " " + line.detail);
    const std::string relay(SampleScenes::RelayStepMilestone);
    EXPECT_EQ(corner, (std::vector<std::string>{relay + " " + std::string(lh::SignalRelayChain::ChainStep1Raised),
                                                relay + " " + std::string(lh::SignalRelayChain::ChainStep2Raised),
                                                std::string(SampleScenes::ObjectUnlockedMilestone) + " " +
                                                    std::string(SampleScenes::TownGateName)}));
    engine::Runtime::Reset();
}

} // namespace
