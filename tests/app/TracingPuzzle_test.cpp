// The sample's tracing puzzle: from the town's door through the menu's level select to the puzzle
// scene, where the learner picks a pen, starts the level over through the restart panel (whose
// confirm must give the pointer back) and traces the first level; the trace shows the win with its
// stars and what was stored for the level.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(TracingPuzzle, TheFirstLevelIsWonWithThreeStarsAndTheNextIsUnlocked) {
    auto r = lh::test::PlaySampleScript("tracing-puzzle.script");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    std::vector<std::string> puzzle;
    for (const auto& line : Trace::Lines())
        if (line.milestone.rfind("puzzle-", 0) == 0 || line.milestone == "level-traced")
            puzzle.push_back(line.milestone + ": " + line.detail);
    engine::Runtime::Reset();
    // A stroke well within the par time keeps all three stars; the win is heard once, as the
    // puzzle's own line and not as an exercise board's traced level.
    EXPECT_EQ(puzzle,
              (std::vector<std::string>{"puzzle-level-won: Fruits level 1, 3 stars",
                                        "puzzle-progress-saved: level 1 stored with 3 stars, level 2 unlocked"}));
}

} // namespace
