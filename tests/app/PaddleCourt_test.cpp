// The sample's paddle court: the learner goes through the town's paddle door, plays a match with
// held keys and leaves by the end panel's button; the trace shows every goal and the result, and a
// second run in the same process shows the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Player.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/app/SampleScriptRun.h"

namespace {

using lh::app::Player;
using lh::app::Trace;

std::vector<std::string> PlayCourt() {
    auto r = lh::test::PlaySampleScript("paddle-court.script");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    std::vector<std::string> lines;
    for (const auto& line : Trace::Lines()) lines.push_back(line.milestone + ": " + line.detail);
    engine::Runtime::Reset();
    return lines;
}

TEST(PaddleCourt, AMatchIsPlayedToItsEndAndTheSameRunGivesTheSameTrace) {
    const std::vector<std::string> first = PlayCourt();
    std::vector<std::string> court;
    bool inCourt = false;
    for (const std::string& line : first) {
        if (line == "content-scene-entered: PaddleCourt") inCourt = true;
        if (inCourt && line.rfind("paddle-", 0) == 0) court.push_back(line);
        if (line == "content-scene-left: PaddleCourt") inCourt = false;
    }
    // A score line per goal, each one point on from the last; the result once, at three.
    ASSERT_GE(court.size(), 4u);
    int goals = 0;
    for (size_t i = 0; i + 1 < court.size(); ++i) {
        ASSERT_EQ(court[i].rfind("paddle-score: ", 0), 0u) << court[i];
        const std::string score = court[i].substr(14);
        const int player = std::stoi(score), opponent = std::stoi(score.substr(score.find('-') + 1));
        EXPECT_EQ(player + opponent, ++goals) << court[i];
    }
    const std::string last = court[court.size() - 2].substr(14);
    const bool won = last.rfind("3-", 0) == 0;
    EXPECT_EQ(court.back(), "paddle-match-over: " + std::string(won ? "won " : "lost ") + last);
    EXPECT_TRUE(won || last.substr(last.find('-') + 1) == "3") << last;
    EXPECT_FALSE(inCourt) << "left by the end panel's button";

    EXPECT_EQ(PlayCourt(), first);
}

} // namespace
