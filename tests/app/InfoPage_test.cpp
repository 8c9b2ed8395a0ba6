// The sample hub's info and links page: the learner opens it, picks its content entry and comes
// back; the trace shows the page's slot loading the tour scene and unloading it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Player.h"
#include "app/SampleScenes.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/app/SampleScriptRun.h"

namespace {

using lh::app::Player;
using lh::app::Trace;

TEST(InfoPage, TheContentEntryIsLoadedThroughTheSlotAndUnloadedOnBack) {
    auto r = lh::test::PlaySampleScript("info-page.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    std::vector<std::string> slot;
    for (const auto& line : Trace::Lines())
        if (line.milestone.rfind("info-content-", 0) == 0) slot.push_back(line.milestone + " " + line.detail);
    EXPECT_EQ(slot,
              (std::vector<std::string>{"info-content-loaded " + std::string(lh::app::SampleScenes::InfoTourScene),
                                        "info-content-unloaded "}));
    engine::Runtime::Reset();
}

} // namespace
