// The card tracing board in a scene built in code: two levels of two groups and two cards; the
// next group of a level, the celebration's and the card's timeline, the tap to the next level and
// to the completion, and the taps that must not count.
#include "minigames/tracing/CardTracingBoard.h"

#include <optional>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelSet.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/BoardScene.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using lh::CardTracingBoard;
using lh::LevelEntry;
using lh::test::GroupSpec;

// Plays whole levels on a card board and measures when things happen in game time. Finishing a
// level's last group starts the celebration, the level is then removed and the card is shown, and
// a tap on the ready card leads to the next level or to the completion. A recording subclass marks
// the moment the celebration begins, and the other times are measured from there. A pen is
// selected before each tracing, and a tap counts just while the card is ready.
const std::vector<Vector3> First{{0, 0, 0}, {0, 2, 0}};
// Two units to the right of the first stroke, well beyond the waypoint radius, so tracing one
// never touches the other.
const std::vector<Vector3> Second{{2, 0, 0}, {2, 2, 0}};
const Color Red{1, 0, 0, 1};

// Records when the last group of a level ended and how many levels were built.
class RecordingCards : public CardTracingBoard {
public:
    std::vector<float> celebratedAt;
    int builds = 0;
    // Called at the end of each group, so the builder is asked whether every group is done before
    // the time is stored. The base runs first, so its changes are already in place.
    void OnAllShapesDone() override {
        CardTracingBoard::OnAllShapesDone();
        if (levelBuilder && levelBuilder->get_AllDone()) celebratedAt.push_back(engine::Time::time());
    }
    // The first level counts too, so a fresh board stands at 1.
    void BuildCurrentLevel() override {
        ++builds;
        CardTracingBoard::BuildCurrentLevel();
    }
};

// One controller with all three named states serves the card, the word panel and the celebration
// alike. Idle comes first, so the animator starts outside the states the tests look for.
engine::Animator* StatesAnimator(GameObject* go) {
    auto controller = std::make_shared<engine::AnimatorController>(go->name());
    controller->AddState("Idle", 1.f, true);
    for (std::string_view state :
         {CardTracingBoard::ShowState, CardTracingBoard::LeaveState, CardTracingBoard::CelebrationState})
        controller->AddState(std::string(state), 1.f, true);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    return animator;
}

// Looks at layer 0 alone. A state started in this frame may show up after the animator's next
// update.
bool InState(engine::Animator* animator, std::string_view state) {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

class CardBoard : public lh::test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Stored under the name the board selects by itself, so the set has to be there before
        // Start wakes a board.
        MakeSet(std::string(lh::LevelSet::CustomTextSetName), [&](lh::LevelSet& set) {
            set.StrictPath = false;
            for (int i = 0; i < 2; ++i) {
                // Each level has two groups of one shape, both of kind 1.
                LevelEntry entry = Entry(
                    BoardPrefab("Cards" + std::to_string(i), {GroupSpec{{First}, {1}}, GroupSpec{{Second}, {1}}}));
                // Named by level, Word0 and Word1, so the play log shows which level's voice was
                // heard.
                entry.VoiceClip = engine::AudioClip::Create("Word" + std::to_string(i), 0.5f);
                set.Levels.push_back(entry);
            }
        });
    }

    // Builds the card, word panel and celebration, then wakes the board with them. A card count
    // below the two levels leaves the second level without a card.
    RecordingCards* Start(int cardCount = 2) {
        auto* cardObject = GameObject::CreateUI("Card");
        cardObject->AddComponent<engine::Button>();
        cardImage = cardObject->AddComponent<engine::Image>();
        auto* innerHolder = GameObject::CreateUI("Inner", cardObject->transform());
        // Neither image is handed to the view; both are in place before it is added, so it can
        // find them on and below its own object.
        innerImage = GameObject::CreateUI("InnerPicture", innerHolder->transform())->AddComponent<engine::Image>();
        cardAnimator = StatesAnimator(cardObject);
        auto* view = cardObject->AddComponent<lh::CardView>();
        auto* word = GameObject::CreateUI("WordPanel");
        wordAnimator = StatesAnimator(word);
        wordText = GameObject::CreateUI("Word", word->transform())->AddComponent<engine::TextLabel>();
        celebration = StatesAnimator(GameObject::Create("Celebration"));
        levels = GameObject::Create("Levels")->transform();
        for (int i = 0; i < cardCount; ++i)
            items.push_back({"word" + std::to_string(i), std::make_shared<engine::Sprite>("inner" + std::to_string(i)),
                             std::make_shared<engine::Sprite>("card" + std::to_string(i))});
        RecordingCards* board = MakeBoard<RecordingCards>([&](RecordingCards& b) {
            // Matches the two levels in the set made by SetUp.
            b.levelCount = 2;
            b.severalGroups = true;
            b.levelParent = levels;
            b.card = view;
            b.wordPanel = word;
            b.celebrationAnimator = celebration;
            b.cards = items;
            b.cardEffect = std::make_shared<engine::Prefab>(
                "CardSparkle", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
        });
        // Gives the board a first frame before the music call and before any test acts on it.
        Step();
        board->FadeInMusic(); // as the scene's own wiring does
        return board;
    }

    // Both groups of the current level, the second one a second after the first.
    void TraceLevel() {
        Trace(First);
        // 70 frames at 60 per second are about 1.17 s, enough for the demonstration of the second
        // group to start before that group is traced.
        Step(70);
        Trace(Second);
    }

    // Invokes the click directly, so pointer position plays no part; whether the tap counts is up
    // to the board.
    void Tap() { cardImage->GetComponent<engine::Button>()->onClick.Invoke(); }

    engine::Image* cardImage = nullptr;
    engine::Image* innerImage = nullptr;
    engine::Animator* cardAnimator = nullptr;
    engine::Animator* wordAnimator = nullptr;
    engine::Animator* celebration = nullptr;
    engine::TextLabel* wordText = nullptr;
    engine::Transform* levels = nullptr;
    std::vector<lh::CardItem> items;
};

TEST_F(CardBoard, ANonLastGroupDemonstratesTheNextAndTheLastWinsEveryGroup) {
    RecordingCards* board = Start();
    EXPECT_EQ(lh::LevelSet::CurrentSetName, lh::LevelSet::CustomTextSetName);
    board->SelectPen(MakePen(Red));
    lh::TraceGroup* first = board->levelBuilder->Groups[0].get();
    lh::TraceGroup* second = board->levelBuilder->Groups[1].get();
    // The groups built by the prefab have animators without a controller. This spare object
    // supplies one that declares the win trigger, and both groups share it.
    auto winnable = lh::test::AnimatorWith(GameObject::Create("Winnable"), {std::string(CardTracingBoard::WinTrigger)});
    for (lh::TraceGroup* g : {first, second})
        g->Animator->setRuntimeAnimatorController(winnable->runtimeAnimatorController());
    Trace(First);
    EXPECT_TRUE(first->Done);
    EXPECT_EQ(board->currentGroup.get(), second);
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    // Finishing one group of several does not win yet; the trigger is set on both groups when the
    // last one ends.
    EXPECT_FALSE(first->Animator->GetBool(CardTracingBoard::WinTrigger));
    lh::PathFollower* hand = board->demoFollower.get();
    // 55 frames are about 0.92 s and the 8 that follow bring it to 1.05 s, so the hand has to
    // start roughly one second after the group's end.
    Step(55);
    EXPECT_FALSE(hand->moving);
    Step(8);
    EXPECT_TRUE(hand->moving);
    EXPECT_EQ(hand->path.get(), second->Shapes[0]->Path.get());
    EXPECT_TRUE(board->celebratedAt.empty());

    Trace(Second);
    ASSERT_EQ(board->celebratedAt.size(), 1u);
    EXPECT_EQ(ClipCount("ShapeDone"), 2);
    EXPECT_TRUE(first->Animator->GetBool(CardTracingBoard::WinTrigger));
    EXPECT_TRUE(second->Animator->GetBool(CardTracingBoard::WinTrigger));
    // The last group leaves nothing to demonstrate, so the hand started above has to be stopped
    // again.
    EXPECT_FALSE(hand->moving);
    EXPECT_FALSE(board->trailParticles->emission.enabled);
}

TEST_F(CardBoard, TheLevelGoesAtThreePointSevenAndTheCardComesAtSixPointTwo) {
    RecordingCards* board = Start();
    board->SelectPen(MakePen(Red));
    TraceLevel();
    ASSERT_EQ(board->celebratedAt.size(), 1u);
    const float t0 = board->celebratedAt[0];
    // Each optional keeps the first frame in which its event was seen; later frames do not
    // overwrite it.
    std::optional<float> voiceAt, celebrateAt, goneAt, cardAt, pictureAt, wordAt;
    ASSERT_TRUE(StepUntil(
        [&] {
            const float now = engine::Time::time() - t0;
            if (!voiceAt && ClipCount("Word0") == 1) voiceAt = now;
            if (!celebrateAt && InState(celebration, CardTracingBoard::CelebrationState)) celebrateAt = now;
            if (!goneAt && levels->childCount() == 0) goneAt = now;
            if (!cardAt && board->currentCard.text == "word0") cardAt = now;
            if (!pictureAt && cardImage->sprite == items[0].cardPicture) pictureAt = now;
            if (!wordAt && wordText->text() == "word0") wordAt = now;
            // The word is the last event expected, so the loop ends there. The limit of 900 frames
            // is 15 s, far beyond the 6.6 s needed.
            return wordAt.has_value();
        },
        900));
    // Two and a half frames are about 0.04 s, which is small enough to tell the card at 6.2 s from
    // its picture at 6.3 s.
    const float tolerance = 2.5f * kFrame;
    EXPECT_NEAR(*voiceAt, 1.f, tolerance);
    EXPECT_NEAR(*celebrateAt, 2.5f, tolerance + kFrame); // shown after the animator's next update
    // The card follows 2.5 s after the level is gone: 3.7 + 2.5 = 6.2. The picture comes 0.1 s and
    // the word 0.4 s after that.
    EXPECT_NEAR(*goneAt, 3.7f, tolerance);
    EXPECT_NEAR(*cardAt, 6.2f, tolerance);
    EXPECT_NEAR(*pictureAt, 6.3f, tolerance);
    EXPECT_NEAR(*wordAt, 6.6f, tolerance);
    EXPECT_EQ(innerImage->sprite, items[0].innerPicture);
    EXPECT_TRUE(board->cardReady);
    // One more frame lets both animators report the state they were just sent to.
    Step();
    EXPECT_TRUE(InState(cardAnimator, CardTracingBoard::ShowState));
    EXPECT_TRUE(InState(wordAnimator, CardTracingBoard::ShowState));
}

TEST_F(CardBoard, TapsLeadToTheNextLevelAndAfterTheLastToTheCompletionOnly) {
    RecordingCards* board = Start();
    board->SelectPen(MakePen(Red));
    // A tap before any card is shown changes nothing.
    Tap();
    // 400 frames are about 6.7 s, longer than the 6.2 s from a counted tap to the next level, so a
    // wrongly accepted tap would show up as a second build.
    Step(400);
    EXPECT_EQ(board->builds, 1);
    EXPECT_EQ(ClipCount("ShapeDone"), 0);

    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        TraceLevel();
        ASSERT_TRUE(StepUntil([&] { return board->cardReady; }, 900));
        // The card arrives white for each level, so the colour from the previous tap must not
        // remain.
        EXPECT_EQ(cardImage->color, lh::GameHelpers::White);
        Tap();
        EXPECT_EQ(cardImage->color, Red);
        // The accepted tap puts up a single input block, which is gone again by the time of the
        // third tap.
        EXPECT_EQ(fx->ActiveBlocks(), 1);
        const float tapped = engine::Time::time();
        Tap(); // the second tap of a double tap
        Step(336);
        Tap();                                                   // 5.6 s on: after the block, while the card leaves
        EXPECT_EQ(ClipCount("Word" + std::to_string(level)), 2); // the celebration's and the tap's
        EXPECT_EQ(fx->ActiveBlocks(), 0);
        if (level == 0) {
            // 336 of the 372 frames in 6.2 s have passed, so about 36 remain; the third tap must
            // not restart that wait.
            ASSERT_TRUE(StepUntil([&] { return board->builds == 2; }, 200));
            EXPECT_NEAR(engine::Time::time() - tapped, 6.2f, 2.5f * kFrame);
            EXPECT_EQ(LevelEntry::CurrentIndex, 1);
            EXPECT_EQ(board->cardIndex, 1);
            EXPECT_TRUE(InState(cardAnimator, CardTracingBoard::LeaveState));
            // Gives the new level a frame before the next round traces it.
            Step();
        } else {
            // After the last level the same delay ends in the completion event instead of another
            // build.
            ASSERT_TRUE(StepUntil([&] { return completed > 0; }, 200));
            EXPECT_NEAR(engine::Time::time() - tapped, 6.2f, 2.5f * kFrame);
        }
    }
    // 15 s more with nothing happening, to show that neither a second completion nor a third level
    // follows.
    Step(900);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(board->builds, 2);
    // The index has moved past the last level, whose own index is 1.
    EXPECT_EQ(LevelEntry::CurrentIndex, 2);
    // Four group ends and two accepted taps make 6; the ignored taps add no sound.
    EXPECT_EQ(ClipCount("ShapeDone"), 2 * 2 + 2); // each group's end and each tap
}

// The first level has its card and needs a tap as usual. The second has none, so the board goes on
// to the completion without waiting for a tap.
TEST_F(CardBoard, TooFewCardsLogAnErrorAndTheLevelGoesOnWithoutOne) {
    RecordingCards* board = Start(1);
    board->SelectPen(MakePen(Red));
    TraceLevel();
    ASSERT_TRUE(StepUntil([&] { return board->cardReady; }, 900));
    Tap();
    ASSERT_TRUE(StepUntil([&] { return board->builds == 2; }, 900));
    Step(2);
    TraceLevel();
    EXPECT_TRUE(StepUntil([&] { return completed > 0; }, 900));
    int missing = 0;
    for (const auto& entry : log.Entries())
        missing += entry.message.starts_with("CardTracingBoard: no card for card index 1") ? 1 : 0;
    // Exactly one message, so the error is not repeated frame after frame.
    EXPECT_EQ(missing, 1);
    EXPECT_FALSE(board->cardReady);
    // The missing card leaves the earlier one in place as the current card, but not ready for a
    // tap.
    EXPECT_EQ(board->currentCard.text, "word0");
}

TEST_F(CardBoard, ATapBeforeAnyPenLeavesTheCardWhite) {
    RecordingCards* board = Start();
    board->SelectPen(MakePen(Red));
    TraceLevel();
    ASSERT_TRUE(StepUntil([&] { return board->cardReady; }, 900));
    // The level was traced with a pen; clearing the selection now gives the tap no colour to
    // apply. The tap still counts, as the card is no longer ready afterwards.
    board->selectedPen = nullptr;
    Tap();
    EXPECT_EQ(cardImage->color, lh::GameHelpers::White);
    EXPECT_FALSE(board->cardReady);
}

} // namespace
