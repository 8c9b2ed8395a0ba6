// The sample's companion shop: after the first exercise's points the learner walks to the stand,
// buys the fox and closes the shop; the trace shows the purchase, then the save holding the
// points left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Player.h"
#include "app/SampleScenes.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/app/SampleScriptRun.h"

namespace {

using lh::app::Player;
using lh::app::SampleScenes;
using lh::app::Trace;

TEST(CompanionShop, TheFoxIsBoughtWithTheFirstPointsAndTheSaveKeepsWhatIsLeft) {
    auto r = lh::test::PlaySampleScript("companion-shop.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    const int left = 10 - SampleScenes::ShopEntryCost;
    bool bought = false;
    std::string savedAfter;
    for (const auto& line : Trace::Lines()) {
        if (line.milestone == "item-bought") {
            EXPECT_EQ(line.detail, SampleScenes::ShopCompanionId);
            bought = true;
        } else if (bought && savedAfter.empty() && line.milestone == "saved") {
            savedAfter = line.detail;
        }
    }
    EXPECT_EQ(Trace::Count("item-bought"), 1);
    EXPECT_EQ(savedAfter.rfind("points " + std::to_string(left) + ",", 0), 0u) << savedAfter;
    engine::Runtime::Reset();
}

} // namespace
