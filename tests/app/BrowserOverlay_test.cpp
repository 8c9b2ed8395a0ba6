// The hub's content browser: the learner opens it with X, opens two groups, picks a scene from the
// second and goes back with X; the trace shows the lists, the groups, the scene loaded over the hub
// and unloaded again, and the lists back with every group closed (the one not picked from too).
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
using lh::app::SampleScenes;
using lh::app::Trace;

TEST(BrowserOverlay, APickedSceneLoadsOverTheHubAndBackUnloadsItAndClosesTheGroups) {
    auto r = lh::test::PlaySampleScript("browser-overlay.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    std::vector<std::string> browser;
    for (const auto& line : Trace::Lines())
        if (line.milestone.starts_with(SampleScenes::BrowserHeaderPrefix))
            browser.push_back(line.milestone + " " + line.detail);
    // One group per content folder of the catalog.
    const std::string shown = std::string(SampleScenes::BrowserShownMilestone) + " 8 groups, none open";
    const std::string tour(SampleScenes::InfoTourScene);
    EXPECT_EQ(browser, (std::vector<std::string>{
                           shown,
                           std::string(SampleScenes::BrowserGroupOpenedMilestone) + " Fruit",
                           std::string(SampleScenes::BrowserGroupOpenedMilestone) + " Info",
                           std::string(SampleScenes::BrowserSceneLoadedMilestone) + " " + tour + " (InfoTourCanvas)",
                           shown, // back shows the lists at once; the unload completes after
                           std::string(SampleScenes::BrowserSceneUnloadedMilestone) + " " + tour,
                       }));
    engine::Runtime::Reset();
}

} // namespace
