// The meadow's learner script: into the island's meadow after the first steps, noticed by the fox
// (and by no deer), a deer hunted down by the wolf, and back to the town through the door.
#include <gtest/gtest.h>

#include <string>

#include "app/Player.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/app/SampleScriptRun.h"

namespace {

using lh::app::Player;

TEST(Meadow, TheFoxNoticesTheLearnerAndTheWolfKillsADeerBeforeTheWalkBack) {
    auto r = lh::test::PlaySampleScript("meadow.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;
    std::vector<std::string> order;
    int noticed = 0, attacked = 0;
    for (const auto& line : lh::app::Trace::Lines()) {
        if (line.milestone == "creature-noticed-player") {
            ++noticed;
            EXPECT_EQ(line.detail, "Fox");
        }
        if (line.milestone == "creature-attacked") {
            ++attacked;
            EXPECT_EQ(line.detail, "Wolf");
        }
        if (line.milestone == "creature-died") EXPECT_EQ(line.detail, "Deer");
        if (line.milestone == "scene-arrived" || line.milestone == "creature-noticed-player" ||
            line.milestone == "creature-attacked" ||
            (line.milestone == "creature-died" && !order.empty() && order.back() != "creature-died"))
            order.push_back(line.milestone);
    }
    EXPECT_EQ(noticed, 1);
    EXPECT_EQ(attacked, 1) << "only the wolf's first attack";
    // All in the meadow, between the arrival there and the arrival back in the town; the wolf may
    // strike before or after the fox notices the learner.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), "scene-arrived");
    EXPECT_EQ(order[3], "creature-died");
    EXPECT_EQ(order.back(), "scene-arrived");
    engine::Runtime::Reset();
}

} // namespace
