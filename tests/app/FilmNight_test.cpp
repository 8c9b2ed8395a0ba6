// The sample's film screen: the learner looks through the lesson list, then watches the town film
// from the service's content folder to its end; the trace shows the video's entered and left messages.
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

TEST(FilmNight, TheTownFilmIsDownloadedWatchedAndClosed) {
    auto r = lh::test::PlaySampleScript("film-night.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    const std::string key(SampleScenes::TownFilmKey);
    std::vector<std::string> video;
    for (const auto& line : Trace::Lines()) {
        if ((line.milestone == "content-scene-entered" || line.milestone == "content-scene-left") && line.detail == key)
            video.push_back(line.milestone);
    }
    EXPECT_EQ(video, (std::vector<std::string>{"content-scene-entered", "content-scene-left"}));
    engine::Runtime::Reset();
}

} // namespace
