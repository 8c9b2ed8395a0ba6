// The path-board exercises on a board scene: levels in order, the level ends' lengths, arrivals
// before the last, levels without a board, the alternating sets; and the pop and path pieces.
#include <string>
#include <utility>
#include <vector>

#include "exercises/AlternatingPathBoardScreen.h"
#include "exercises/ChildPageSwitcher.h"
#include "exercises/PathBoardScreen.h"
#include "exercises/PopOnPress.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "tests/minigames/tracing/BoardScene.h"

namespace {

using engine::Vector3;
using lh::LevelEntry;
using lh::LevelSet;
using lh::test::GroupSpec;

// The boards are built from these points and the tests trace the same ones, so a trace follows the
// drawn shape exactly. SecondStroke is the same line moved 2 to the right, which keeps the two
// groups of a board apart.
const std::vector<Vector3> Stroke{{0, 0, 0}, {0, 2, 0}};
const std::vector<Vector3> SecondStroke{{2, 0, 0}, {2, 2, 0}};

// Records the levels it builds (set and index), the group ends and the start of the next-level
// routine, on the frame clock.
template <class Screen> class Recording : public Screen {
public:
    std::vector<std::pair<std::string, int>> built;
    std::vector<float> endsAt;
    std::vector<float> nextAt;
    // Records before the base call, so the pair holds the set name and index the build starts
    // from, whatever the base then does to those statics.
    void BuildCurrentLevel() override {
        built.emplace_back(LevelSet::CurrentSetName, LevelEntry::CurrentIndex);
        Screen::BuildCurrentLevel();
    }
    void OnAllShapesDone() override {
        endsAt.push_back(engine::Time::time());
        Screen::OnAllShapesDone();
    }
    // Not a coroutine itself: with no co_await or co_return here, the body runs at the call, so
    // the time is that of the call and not of the first resume of the returned routine.
    engine::Coroutine NextLevelRoutine() override {
        nextAt.push_back(engine::Time::time());
        return Screen::NextLevelRoutine();
    }
};

// Drives a whole board: Levels registers a set of generated levels, Start makes the screen over a
// range of them and hands it a pen, and PlayUntil traces level after level. The times kept by
// Recording then give the length of a level end.
class PathBoards : public lh::test::BoardTest {
protected:
    // A set of `count` levels, each a board of `groups` groups of one stroke (the first at x 0).
    void Levels(const std::string& name, int count, int groups = 1, bool withBuilder = true,
                std::shared_ptr<engine::AudioClip> arrival = nullptr) {
        MakeSet(name, [&](LevelSet& set) {
            set.StrictPath = false;
            for (int i = 0; i < count; ++i) {
                std::vector<GroupSpec> specs;
                // With `groups` 2 the strokes lie at x 0 and x 2. A third group would get
                // SecondStroke again and lie on top of the second.
                for (int g = 0; g < groups; ++g) specs.push_back(GroupSpec{{g == 0 ? Stroke : SecondStroke}, {1}});
                LevelEntry entry = Entry(BoardPrefab(name + std::to_string(i), specs, withBuilder, arrival));
                // Set name and index go into the clip name, so ClipCount can tell which level's
                // voice was played.
                entry.VoiceClip = engine::AudioClip::Create("Voice" + name + std::to_string(i), 0.5f);
                set.Levels.push_back(entry);
            }
        });
    }
    template <class Board> Board* Start(int first, int count, const std::function<void(Board&)>& configure = nullptr) {
        Board* board = MakeBoard<Board>([&](Board& b) {
            b.firstLevel = first;
            b.levelCount = count;
            // Runs after the range is set, so a test can still override it. The default, an empty
            // function, is skipped.
            if (configure) configure(b);
        });
        // Tests read levelBuilder and currentGroup straight after Start, so this frame has to
        // bring up the first level.
        Step();
        board->SelectPen(MakePen(engine::Color{1, 0, 0, 1}));
        return board;
    }
    // Traces the stroke of each level until `done`, at most `levels` levels.
    void PlayUntil(const std::function<bool()>& done, int levels) {
        // The limit ends the loop if a board never completes, so the caller's check of `completed`
        // fails instead of the test hanging. Only Stroke is traced: in a level of two groups the
        // second stays untouched.
        for (int i = 0; i < levels && !done(); ++i) {
            Trace(Stroke);
            StepUntil(
                [&] {
                    // && binds before ||, so the wait ends when the run is done, or when there is
                    // a current group that is not Done yet. Without the second part the next trace
                    // could fall on the level just finished.
                    return done() || lh::PathGameVariantController::Instance->currentGroup &&
                                         !lh::PathGameVariantController::Instance->currentGroup->Done;
                },
                1200);
        }
    }
};

using Board = Recording<lh::PathBoardScreen>;
using Alternating = Recording<lh::AlternatingPathBoardScreen>;

TEST_F(PathBoards, FirstTwoCountThreePlaysLevelsTwoToFourThenCompletes) {
    Levels(std::string(lh::PathBoardScreen::PathBoardSetName), 6);
    Board* board = Start<Board>(2, 3);
    PlayUntil([&] { return completed > 0; }, 4);
    ASSERT_EQ(completed, 1);
    std::vector<int> indices;
    for (auto& [set, index] : board->built) indices.push_back(index);
    // levelCount is a number of levels, not an end index: from 2, three levels are 2, 3 and 4, and
    // level 5 of the six stays unplayed.
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(board->built[0].first, lh::PathBoardScreen::PathBoardSetName);
    EXPECT_EQ(board->endsAt.size(), 3u);
    EXPECT_EQ(ClipCount("Win"), 3);
}

TEST_F(PathBoards, ANarratedLevelEndLastsSevenPointSixSeconds) {
    Levels(std::string(lh::PathBoardScreen::PathBoardSetName), 2);
    Board* board = Start<Board>(0, 2);
    Trace(Stroke);
    ASSERT_TRUE(StepUntil([&] { return !board->nextAt.empty(); }, 900));
    ASSERT_EQ(board->endsAt.size(), 1u);
    EXPECT_NEAR(board->nextAt[0] - board->endsAt[0], 7.6f, 2.5f * kFrame);
}

TEST_F(PathBoards, AnUnnarratedLevelEndIsTheCompletionClipAndTwoSeconds) {
    Levels(std::string(lh::PathBoardScreen::PathBoardSetName), 2);
    Board* board = Start<Board>(0, 2, [](Board& b) { b.NarratedEnd = false; });
    // The builder is there only once the first level is up, so the clip is set here and not in the
    // configure callback. It has to be in place before the trace ends the level.
    board->levelBuilder->CompletionClip = engine::AudioClip::Create("Complete", 1.5f);
    Trace(Stroke);
    ASSERT_TRUE(StepUntil([&] { return !board->nextAt.empty(); }, 900));
    ASSERT_EQ(board->endsAt.size(), 1u);
    // 1.5 s of clip plus 2 s. The slack is there because both times are read on whole frames.
    EXPECT_NEAR(board->nextAt[0] - board->endsAt[0], 3.5f, 2.5f * kFrame);
    EXPECT_EQ(ClipCount("Complete"), 1);
}

TEST_F(PathBoards, AnArrivalBeforeTheLastPlaysItsClipsAndShowsTheNextGroup) {
    Levels(std::string(lh::PathBoardScreen::PathBoardSetName), 1, 2, true, engine::AudioClip::Create("Arrive", 0.3f));
    Board* board = Start<Board>(0, 1);
    lh::TraceGroup* second = board->levelBuilder->Groups[1].get();
    Trace(Stroke);
    EXPECT_TRUE(board->levelBuilder->Groups[0]->Done);
    EXPECT_EQ(board->currentGroup.get(), second);
    EXPECT_EQ(ClipCount("Arrive"), 1);
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    // 600 frames are 10 s, longer than the 7.6 s of a narrated level end, so an end started by the
    // first group would have reached nextAt by now.
    Step(600);
    EXPECT_TRUE(board->nextAt.empty());
    Trace(SecondStroke);
    EXPECT_EQ(ClipCount("Arrive"), 2);
    EXPECT_EQ(ClipCount("Win"), 1);
    EXPECT_TRUE(StepUntil([&] { return completed > 0; }, 900));
}

TEST_F(PathBoards, ALevelWithoutABoardEndsWithItsGroup) {
    Levels(std::string(lh::PathBoardScreen::PathBoardSetName), 1, 1, false);
    Board* board = Start<Board>(0, 1);
    EXPECT_FALSE(board->levelBuilder);
    ASSERT_TRUE(board->currentGroup);
    Trace(Stroke);
    EXPECT_EQ(ClipCount("Win"), 1);
    EXPECT_TRUE(StepUntil([&] { return completed > 0; }, 900));
}

TEST_F(PathBoards, TheAlternatingBoardPlaysBothSetsAtEachIndex) {
    Levels(std::string(lh::AlternatingPathBoardScreen::PathSetNameA), 2, 2);
    Levels(std::string(lh::AlternatingPathBoardScreen::PathSetNameB), 2, 2);
    Alternating* board = Start<Alternating>(0, 2);
    PlayUntil([&] { return completed > 0; }, 5);
    ASSERT_EQ(completed, 1);
    const std::string a(lh::AlternatingPathBoardScreen::PathSetNameA), b(lh::AlternatingPathBoardScreen::PathSetNameB);
    EXPECT_EQ(board->built, (std::vector<std::pair<std::string, int>>{{a, 0}, {b, 0}, {a, 1}, {b, 1}}));
    ASSERT_EQ(board->endsAt.size(), 4u); // each level of two groups ended at its first
    // PlayUntil stops stepping on the frame of completion, so the time now is the completion time.
    EXPECT_NEAR(engine::Time::time() - board->endsAt.back(), 2.f, 1.5f * kFrame);
    for (const std::string& voice : {"Voice" + a + "0", "Voice" + b + "0", "Voice" + a + "1", "Voice" + b + "1"})
        EXPECT_EQ(ClipCount(voice), 1) << voice;
    EXPECT_EQ(ClipCount("ShapeDone"), 0);
}

TEST_F(PathBoards, PopOnPressPopsOnceWithTheButtonHeld) {
    auto* go = engine::GameObject::CreateUI("Balloon");
    auto* pop = go->AddComponent<lh::PopOnPress>();
    pop->Graphic = go->AddComponent<engine::Image>();
    engine::PointerEventData data;
    pop->OnPointerEnter(data);
    Step(30);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.f);
    EXPECT_TRUE(pop->Graphic->raycastTarget);

    engine::InputDevice::PressMouseButton(0);
    Step();
    pop->OnPointerEnter(data);
    // Checked before another frame passes: raycasts go off with the pop itself, while the
    // shrinking is given 30 frames.
    EXPECT_FALSE(pop->Graphic->raycastTarget);
    Step(30);
    EXPECT_NEAR(go->transform()->localScale().x, 0.f, 1e-4f);
    // The scale is put back by hand so that a second pop would show as a new shrink.
    go->transform()->setLocalScale({1, 1, 1});
    pop->OnPointerDown(data);
    Step(30);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.f); // no more presses
}

TEST_F(PathBoards, ChildPageSwitcherPathsAndCentre) {
    auto* go = engine::GameObject::Create("Switcher");
    auto* switcher = go->AddComponent<lh::ChildPageSwitcher>();
    switcher->Restart();
    EXPECT_TRUE(switcher->PathPoints.empty());
    EXPECT_EQ(switcher->Center, (engine::Vector2{0, 0}));

    auto point = [&](const Vector3& at) {
        auto* child = engine::GameObject::Create("Point", go->transform());
        child->transform()->setPosition(at);
        switcher->Points.emplace_back(child->transform());
    };
    point({0, 0, 0});
    point({4, 2, 0});
    switcher->Points.emplace_back(); // a missing point is dropped
    switcher->Restart();
    EXPECT_EQ(switcher->Points.size(), 2u);
    EXPECT_EQ(switcher->PathPoints, (std::vector<Vector3>{{0, 0, 0}, {4, 2, 0}}));
    EXPECT_EQ(switcher->Center, (engine::Vector2{2, 1}));

    point({8, 0, 0});
    switcher->Progress = 0.7f;
    switcher->Restart();
    EXPECT_GT(switcher->PathPoints.size(), 3u);
    EXPECT_EQ(switcher->Progress, 0.f);
    // Repeats the smoothing on the same three points with the same setting, so the expected path
    // needs no written-out numbers.
    lh::ChildPageSwitcher::Smoother.Interpolate({{0, 0, 0}, {4, 2, 0}, {8, 0, 0}}, switcher->Smoothing);
    EXPECT_EQ(switcher->PathPoints, lh::ChildPageSwitcher::Smoother.GetDrawingPoints());

    const size_t built = switcher->PathPoints.size();
    point({12, 4, 0});
    switcher->Begin(); // begun already: no rebuild
    EXPECT_EQ(switcher->PathPoints.size(), built);

    go->transform()->SetParent(nullptr);
    engine::GameObject::Create("Before");
    switcher->NameAfterIndex();
    EXPECT_EQ(go->name(), std::string(lh::ChildPageSwitcher::PathNamePrefix) +
                              std::to_string(go->transform()->GetSiblingIndex()) +
                              std::string(lh::ChildPageSwitcher::PathNameInfix) + "ChildPage");
}

} // namespace
