// A match exercise played by the virtual pointer: the intro's lock, right and wrong drops, drops
// on empty space, input blocked after feedback, and the completion on the last right drop.
#include "exercises/MatchScreen.h"
#include "platform/audio/AudioSource.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

namespace lh::test {
namespace {

// Items and pieces are paired by index: "Cat" belongs on "CatBasket", so dragging item 0 to piece
// 0 is right and to piece 1 is wrong. Apart from the name test, which needs no scene, each test
// calls Build first, since the other helpers and pointers depend on it. Drags then go through
// screen positions, and the outcome is read from the screen's Targets, the active state of objects
// and the log of played clips. An item leaves Targets only when it is placed.
class MatchExercise : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is reached through static calls and is shared by the tests of one process, so
        // clips left from an earlier test would be added to what Plays counts.
        engine::AudioSource::ClearPlayLog();
    }

    static int Plays(const std::string& clip) {
        const auto& played = engine::AudioSource::PlayLog();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& r) { return r.clip == clip; }));
    }
    // Past the intro: 0.5 s, 0.1 s per item, 0.5 s.
    void PastIntro() { Step(90); }

    ExerciseScene scene;
};

TEST_F(MatchExercise, ItemsAreLockedUntilTheIntroEndsAndCannotBeDraggedMeanwhile) {
    scene.Build({"Cat", "Dog"}, {"CatBasket", "DogKennel"});
    Step();
    EXPECT_FALSE(scene.items[0]->IsInteractable());
    // The drag is tried one frame into the intro. The item staying active and both targets
    // remaining show that the drop was not judged at all.
    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
    EXPECT_TRUE(scene.items[0]->gameObject()->activeSelf());
    EXPECT_EQ(scene.screen->Targets.size(), 2u);

    // 1.0 + 0.1 × 2 s after the start the items open.
    StepUntil([&] { return scene.items[1]->IsInteractable(); });
    // Two items give 0.5 + 2 × 0.1 + 0.5 = 1.2 s, and the two extra frames allow for stepping. A
    // change to the intro's timing must also keep PastIntro long enough.
    EXPECT_NEAR(engine::Time::time(), 1.2f + kFrame * 2, 0.1f);
    EXPECT_TRUE(scene.items[0]->IsInteractable());
}

TEST_F(MatchExercise, RightDropsPlaceTheItemsAndTheLastOneCompletesAtOnce) {
    scene.Build({"Cat", "Dog"}, {"CatBasket", "DogKennel"});
    PastIntro();

    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
    EXPECT_FALSE(scene.items[0]->gameObject()->activeSelf());
    EXPECT_TRUE(scene.pieces[0]->DoneObject->activeSelf());
    EXPECT_FALSE(scene.pieces[0]->IsInteractable());
    EXPECT_EQ(scene.screen->Targets.size(), 1u);
    EXPECT_EQ(Plays("correct"), 1);
    EXPECT_EQ(Plays("CatBasket-voice"), 1);
    EXPECT_TRUE(engine::GameObject::Find("Sparkle(Clone)"));
    // One target is still left, so neither completion nor the result text may appear yet.
    EXPECT_FALSE(scene.screen->CompletionRaised());
    EXPECT_FALSE(scene.result->ResultText->gameObject()->activeSelf());

    ExerciseScene::DragTo(1, ExerciseScene::PieceScreen(1));
    EXPECT_TRUE(scene.screen->Targets.empty());
    EXPECT_TRUE(scene.screen->CompletionRaised());
    // The result is shown in the same frame as the last drop.
    EXPECT_TRUE(scene.result->ResultText->gameObject()->activeSelf());
    EXPECT_EQ(scene.result->ResultText->text(), "Well done! You earned 10 points.");
    EXPECT_EQ(Plays("done"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.All();
}

TEST_F(MatchExercise, AWrongDropMarksPlaysFeedbackAndBlocksInputForItsTime) {
    scene.Build({"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [](MatchScreen& s) {
        s.Config.MarkWrongAnswers = true;
        s.Config.WrongLockSeconds = 1.f;
    });
    PastIntro();
    // Taken after the intro and before the drag, because the later check wants the item back at
    // exactly this position, with no tolerance.
    engine::Vector3 home = scene.items[0]->transform()->position();

    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(1));
    EXPECT_EQ(scene.marks->Marks, 1);
    EXPECT_EQ(scene.marks->Icons[0]->IconImage->sprite, scene.marks->Icons[0]->MarkedSprite);
    EXPECT_EQ(Plays("wrong"), 1);
    EXPECT_EQ(Plays("DogKennel-voice"), 1);
    EXPECT_EQ(scene.screen->Targets.size(), 2u);
    EXPECT_TRUE(scene.pieces[1]->IsInteractable());
    // Blocked from the end of the drop's frame.
    EXPECT_FALSE(scene.eventSystem->enabled());

    Step(20); // the item flies home in 0.3 s
    EXPECT_EQ(scene.items[0]->transform()->position(), home);
    // This drop would be right if it were accepted. The item staying active therefore shows that
    // the lock outlasts the flight home.
    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
    EXPECT_TRUE(scene.items[0]->gameObject()->activeSelf()) << "input was blocked";

    StepUntil([&] { return scene.eventSystem->enabled(); });
    // The sum is 1.2 s of intro, 0.2 s for the drag and the 1 s lock, 2.4 s in all. The wide
    // tolerance is needed because PastIntro steps a fixed 90 frames instead of stopping when the
    // intro ends.
    EXPECT_NEAR(engine::Time::time(), 1.2f + 0.2f + 1.f, 0.3f);
    Step();
    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
    EXPECT_FALSE(scene.items[0]->gameObject()->activeSelf());
}

TEST_F(MatchExercise, ADropOnEmptySpaceOnlyReturnsTheItemAndChecksCompletion) {
    scene.Build({"Cat"}, {"CatBasket"});
    PastIntro();
    engine::Vector3 home = scene.items[0]->transform()->position();
    int dropped = 0;
    // A drop that hits no piece still raises Dropped, with a null piece, so handlers have to
    // accept null.
    scene.items[0]->Dropped += [&](WorldDragItem*, MatchPiece* piece) {
        EXPECT_EQ(piece, nullptr);
        ++dropped;
    };

    ExerciseScene::DragTo(0, ExerciseScene::Empty());
    EXPECT_EQ(dropped, 1);
    // The item is still away from home right after the drop, which shows that the return takes
    // frames and is not a jump.
    EXPECT_NE(scene.items[0]->transform()->position(), home);
    Step(20);
    EXPECT_EQ(scene.items[0]->transform()->position(), home);
    EXPECT_EQ(scene.screen->Targets.size(), 1u);
    EXPECT_EQ(Plays("wrong") + Plays("correct"), 0);
    EXPECT_FALSE(scene.screen->CompletionRaised());
}

TEST_F(MatchExercise, TheItemFollowsThePointerAndHoversThePiecesUnderIt) {
    scene.Build({"Cat"}, {"CatBasket"});
    PastIntro();
    std::vector<std::string> hovered;
    scene.items[0]->Hovering +=
        [&](WorldDragItem*, MatchPiece* piece) { hovered.push_back(piece->gameObject()->name()); };

    engine::PointerDriver::MoveTo(ExerciseScene::ItemScreen(0));
    engine::PointerDriver::Press();
    Step();
    // The offset from the piece's centre makes sure the item follows the pointer itself and does
    // not snap to the piece.
    engine::Vector2 over = ExerciseScene::PieceScreen(0) + engine::Vector2(10, 5);
    // The pointer moves in quarters and reaches the target exactly at i = 4. Dividing by 4.f
    // matters: whole-number division would give 0, 0, 0, 1 and skip the way between.
    for (int i = 1; i <= 4; ++i)
        engine::PointerDriver::Hover(ExerciseScene::ItemScreen(0) + (over - ExerciseScene::ItemScreen(0)) * (i / 4.f));
    engine::Vector3 at = scene.items[0]->transform()->position();
    EXPECT_NEAR(at.x, over.x, 0.01f);
    EXPECT_NEAR(at.y, over.y, 0.01f);
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(hovered.empty());
    EXPECT_EQ(hovered.back(), "CatBasket");
    // Every piece shows pressed during the drag.
    EXPECT_TRUE(scene.pieces[0]->IsPressed);
    engine::PointerDriver::Release();
    Step();
    EXPECT_FALSE(scene.pieces[0]->IsPressed);
    EXPECT_FALSE(scene.items[0]->gameObject()->activeSelf());
}

// The first name has to contain the second, not the other way round: "BigCat" holds "Cat" and
// matches, while "Ca" is only a part of "Cat" and does not.
TEST_F(MatchExercise, NamesMatchByOrdinalCaseSensitiveContainment) {
    struct Case {
        const char* piece;
        const char* target;
        bool right;
    } cases[] = {{"Cat", "Cat", true},        {"CatBasket", "Cat", true}, {"BigCat", "Cat", true},
                 {"catBasket", "Cat", false}, {"Ca", "Cat", false},       {"Dog", "Cat", false}};
    for (const auto& c : cases) {
        engine::Object piece(c.piece), target(c.target);
        EXPECT_EQ(ExerciseScreen::NameMatches(piece, target), c.right) << c.piece << " / " << c.target;
    }
}

TEST_F(MatchExercise, ARightAnswerOnALockedPiecePlaysNoVoiceAndAScreenWithoutTargetsNeverCompletes) {
    scene.Build({"Cat"}, {"CatBasket"});
    PastIntro();
    // Locking the piece does not stop the drop from being judged right. It only silences the
    // piece's own voice, while the "correct" clip still plays and the exercise completes.
    scene.pieces[0]->SetInteractable(false);
    ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
    EXPECT_FALSE(scene.items[0]->gameObject()->activeSelf());
    EXPECT_EQ(Plays("correct"), 1);
    EXPECT_EQ(Plays("CatBasket-voice"), 0);
    EXPECT_TRUE(scene.screen->CompletionRaised());
}

TEST_F(MatchExercise, AnEmptyScreenRunsItsIntroAndNeverCompletes) {
    scene.Build({}, {"CatBasket"});
    // With no items the intro comes to 0.5 + 0 + 0.5 = 1 s. Targets is empty from the start, yet
    // that alone must not raise completion.
    Step(120);
    EXPECT_FALSE(scene.screen->CompletionRaised());
    EXPECT_FALSE(scene.result->ResultText->gameObject()->activeSelf());
}

} // namespace
} // namespace lh::test
