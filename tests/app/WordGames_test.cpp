// The sample's word games: the learner walks into the town's activity corner, opens the letter
// quiz from its launcher and answers it; the trace shows each answer and the logged run.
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

TEST(WordGames, TheLetterQuizIsAnsweredAndItsRunLogged) {
    auto r = lh::test::PlaySampleScript("word-games.script");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    std::vector<std::string> answers;
    std::string logged;
    for (const auto& line : Trace::Lines()) {
        if (line.milestone == "activity-answer") answers.push_back(line.detail);
        if (line.milestone == "activity-logged") {
            EXPECT_EQ(answers.size(), 3u) << "the run is logged after its last answer";
            logged = line.detail;
        }
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"wrong", "right", "right"}));
    // Two questions: the first took one failed attempt, the second none.
    EXPECT_EQ(logged.rfind("LetterQuiz, 2 steps (attempts 1 0), ", 0), 0u) << logged;
    EXPECT_EQ(Trace::Count("activity-logged"), 1);
    engine::Runtime::Reset();
}

} // namespace
