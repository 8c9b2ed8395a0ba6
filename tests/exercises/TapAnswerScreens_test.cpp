// The tap-answer screens on the frame clock: pair memory, paint by colour, the staged quiz and the
// page quiz.
#include "exercises/PageQuizScreen.h"
#include "exercises/PaintByColorScreen.h"
#include "exercises/PairMemoryScreen.h"
#include "exercises/StagedQuizScreen.h"
#include "tests/exercises/TapScene.h"

#include <algorithm>
#include <set>

namespace lh::test {
namespace {

using engine::GameObject;

// Make builds the cards pair by pair, so cards[0] and cards[1] belong together, as do cards[2] and
// cards[3]. The tests rely on these indices to press a match or a miss, and wait with AnyOpen for
// the moment play begins.
class PairMemory : public TapTest {
protected:
    // Cards two by two sharing a key; `keys` false leaves every key empty.
    PairMemoryScreen* Make(int pairs, bool preview, bool keys = true) {
        Batch([&] {
            for (int p = 0; p < pairs; ++p) {
                GameObject* key = keys ? GameObject::Create("Key" + std::to_string(p)) : nullptr;
                for (int c = 0; c < 2; ++c) {
                    // The cast turns 'a' + c, which is an int, back into a character: pair 1 gives
                    // Card1a and Card1b.
                    const std::string name = "Card" + std::to_string(p) + char('a' + c);
                    // The size is read before the card is added, so two pairs stand at x = -300,
                    // -100, 100 and 300.
                    auto* card = Button<AnimatedButton>(name, {-300.f + 200.f * static_cast<float>(cards.size()), 0});
                    card->PairKey = key;
                    // The clip carries the card's name, which lets PlaysOf count the presses of a
                    // single card.
                    card->PressSound = engine::AudioClip::Create("press-" + name, 0.2f);
                    cards.push_back(card);
                }
            }
            screen = GameObject::Create("Memory")->AddComponent<PairMemoryScreen>();
            screen->EffectPrefab = scene.effect;
            screen->Preview = preview;
            for (auto* card : cards) {
                screen->Items.emplace_back(card);
                // Subtracting the centre turns the card's screen position into an offset from the
                // middle, so the slot lies where the card already is.
                screen->Slots.emplace_back(scene.Slot("Slot", ExerciseScene::ScreenOf(card) - ExerciseScene::Centre));
            }
        });
        return screen;
    }
    // True from the first open card on. When that is the first open moment, a separate check is
    // needed to know that the others opened with it.
    bool AnyOpen() const {
        return std::any_of(cards.begin(), cards.end(), [](auto* c) { return c->IsInteractable(); });
    }
    std::vector<AnimatedButton*> cards;
    PairMemoryScreen* screen = nullptr;
};

TEST_F(PairMemory, WithoutPreviewTheCardsOpenAfterTheIntro) {
    // The clock is read before the scene is built, so the measured time includes the first frame.
    const float start = Now();
    Make(2, false);
    EXPECT_FALSE(AnyOpen()) << "locked by the wiring";
    ASSERT_TRUE(StepUntil([&] { return AnyOpen(); }));
    // End of the first frame, 0.5 s, 0.1 s per card, then 0.2 s.
    EXPECT_NEAR(Now() - start, 0.5f + 0.4f + 0.2f, 0.05f);
    EXPECT_TRUE(std::all_of(cards.begin(), cards.end(), [](auto* c) { return c->IsInteractable(); }));
    // No press sound may have played, which shows that the preview was really left out.
    for (auto* card : cards) EXPECT_TRUE(PlaysOf("press-" + card->gameObject()->name()).empty());
}

TEST_F(PairMemory, ThePreviewPressesEveryCardOnceBeforePlay) {
    Make(2, true);
    ASSERT_TRUE(StepUntil([&] { return AnyOpen(); }, 600));
    const int openFrame = engine::Time::frameCount();
    std::vector<int> frames;
    for (auto* card : cards) {
        auto plays = PlaysOf("press-" + card->gameObject()->name());
        // This has to stop the test on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(plays.size(), 1u) << card->gameObject()->name();
        frames.push_back(plays[0]);
    }
    // The preview need not follow the order of cards, so the frames are sorted before the gaps are
    // measured. A gap of 0.8 s is 48 frames at 60 per second.
    std::sort(frames.begin(), frames.end());
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 48, 1) << "0.8 s apart";
    EXPECT_LT(frames.back(), openFrame);
}

TEST_F(PairMemory, TheLastPairCompletesOnePointSixSecondsAfterItsTap) {
    Make(2, false);
    ASSERT_TRUE(StepUntil([&] { return AnyOpen(); }));
    // Cards 0 and 2 come from different pairs and so have different keys.
    cards[0]->Button->Press();
    cards[2]->Button->Press(); // a miss: both turn back and open again
    // A miss clears the first pick at once, although the cards need more time to turn back.
    EXPECT_FALSE(screen->FirstPick);
    Step(300);
    EXPECT_TRUE(cards[0]->IsInteractable());
    EXPECT_TRUE(cards[2]->IsInteractable());
    EXPECT_EQ(screen->Items.size(), 4u);

    cards[0]->Button->Press();
    cards[1]->Button->Press();
    // Items holds the cards still to be found. A match takes both out at the second press, without
    // waiting for an animation.
    EXPECT_EQ(screen->Items.size(), 2u);
    // 200 frames are over 3 s, longer than the 1.6 s to completion, so a screen that finished
    // after one pair would be caught here.
    Step(200);
    EXPECT_FALSE(completedAt);
    // The pair is pressed second card first, so a match may not depend on the order of the
    // presses.
    cards[3]->Button->Press();
    cards[2]->Button->Press();
    const float tapped = Now();
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - tapped, 1.6f, 0.04f);
    EXPECT_FALSE(AnyOpen()) << "found cards stay locked";
}

TEST_F(PairMemory, TwoCardsWithoutKeysArePairs) {
    // Both keys are null and compare as equal, so the two cards count as a pair and the screen can
    // still be completed.
    Make(1, false, false);
    ASSERT_TRUE(StepUntil([&] { return AnyOpen(); }));
    cards[0]->Button->Press();
    cards[1]->Button->Press();
    EXPECT_TRUE(screen->Items.empty());
    EXPECT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
}

// Two swatches and two regions are built, but only the swatches are handed to the screen; it
// gathers the regions itself. Its Regions list holds those not yet painted, and the tests follow
// progress by its size.
class PaintByColor : public TapTest {
protected:
    void Make() {
        Batch([&] {
            for (int i = 0; i < 2; ++i) {
                auto* swatch = Button<AnswerButton>("Swatch" + std::to_string(i), {-300.f + 200.f * i, -300});
                swatches.push_back(swatch);
            }
            for (int i = 0; i < 2; ++i)
                regions.push_back(Button<MatchPiece>("Region" + std::to_string(i), {-100.f + 200.f * i, 100}));
            screen = GameObject::Create("Paint")->AddComponent<PaintByColorScreen>();
            screen->EffectPrefab = scene.effect;
            for (auto* s : swatches) screen->Swatches.emplace_back(s);
        });
        // Red and blue are set after the batch, so a region's colour tells which swatch painted
        // it.
        swatches[0]->Picture->color = {1, 0, 0, 1};
        swatches[1]->Picture->color = {0, 0, 1, 1};
        Step();
    }
    engine::Color ColourOf(MatchPiece* region) const { return region->Button->image()->color; }
    std::vector<AnswerButton*> swatches;
    std::vector<MatchPiece*> regions;
    PaintByColorScreen* screen = nullptr;
};

TEST_F(PaintByColor, ARepaintedRegionTakesTheNewColourAndCountsOnce) {
    Make();
    EXPECT_EQ(screen->Regions.size(), 2u) << "every region of the scene";
    regions[0]->Button->Press();
    EXPECT_EQ(screen->Regions.size(), 2u) << "no swatch yet: nothing painted";

    swatches[0]->Button->Press();
    // The chosen swatch locks while it is in use and opens again when another is picked.
    EXPECT_FALSE(swatches[0]->IsInteractable());
    regions[0]->Button->Press();
    swatches[1]->Button->Press();
    EXPECT_TRUE(swatches[0]->IsInteractable()) << "the earlier swatch opens again";
    // This region was already painted red. Painting it blue changes the colour, but it left
    // Regions at the first painting, so the count stays at 1 and does not drop to 0.
    regions[0]->Button->Press();
    EXPECT_EQ(ColourOf(regions[0]), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(screen->Regions.size(), 1u);
    // 300 frames are 5 s, well beyond the 2 s that completion takes after the last region.
    Step(300);
    EXPECT_FALSE(completedAt) << "a region is still unpainted";

    regions[1]->Button->Press();
    const float painted = Now();
    // Painted regions stay open for repainting until the last one is done; then regions and
    // swatches lock.
    EXPECT_FALSE(regions[0]->IsInteractable());
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - painted, 2.f, 0.04f);
    EXPECT_FALSE(swatches[1]->IsInteractable());
}

// The check is static and works on plain strings, so it needs no engine fixture. It looks for the
// prefix joined directly to the item name anywhere in the prompt and minds upper and lower case.
// The end of the word is not checked, so a prompt asking for apples also accepts apple.
TEST(StagedQuizKeys, TheKeyIsThePrefixFollowedByTheName) {
    const std::string prefix(StagedQuizScreen::AnswerKeyPrefix);
    struct Case {
        std::string prompt;
        const char* item;
        bool right;
    } cases[] = {
        {"Find the " + prefix + "apple", "apple", true},
        {"Find the " + prefix + "apples", "apple", true},
        {"Find the apple", "apple", false},
        {"Find the " + prefix + "Apple", "apple", false},
        {"Find the " + prefix + "pear", "apple", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StagedQuizScreen::IsAnswerKeyIn(c.prompt, c.item), c.right) << c.prompt;
}

// Make lays out two answers per stage, so items[2 * s] is the apple and items[2 * s + 1] the pear
// of stage s. Stage 0 asks for the apple and later stages for the pear, which makes the right
// answers items[0] and items[3] when there are two stages.
class StagedQuiz : public TapTest {
protected:
    void Make(int stageCount) {
        Batch([&] {
            speaker = ExerciseScene::Ui("Speaker", canvas(), {0, 300});
            speaker->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
            // The text is not assigned to the screen, which reaches it through the speaker as
            // PromptText.
            GameObject::CreateUI("Prompt", speaker->transform())->AddComponent<engine::Text>();
            auto* speakerButton = Button<AnswerButton>("SpeakerButton", {0, 400});
            // Passing true keeps the button's place on the screen while its parent changes.
            speakerButton->transform()->SetParent(speaker->transform(), true);
            std::vector<QuizStage*> stages;
            std::vector<AnswerButton*> all;
            for (int s = 0; s < stageCount; ++s) {
                auto* stage = GameObject::Create("Stage" + std::to_string(s))->AddComponent<QuizStage>();
                for (const char* name : {"apple", "pear"}) {
                    auto* item = Button<AnswerButton>(name + std::to_string(s), {-200.f, -200.f});
                    // The button is made under a name with the stage number and then renamed,
                    // because the name is what gets matched against the key in the prompt: apple0
                    // would not be found there.
                    item->gameObject()->setName(name);
                    stage->Answers.emplace_back(item);
                    items.push_back(item);
                }
                stage->Prompt =
                    "Tap the " + std::string(StagedQuizScreen::AnswerKeyPrefix) + (s == 0 ? "apple" : "pear");
                stage->PromptClip = engine::AudioClip::Create("prompt" + std::to_string(s), 1.f);
                stages.push_back(stage);
            }
            screen = GameObject::Create("Quiz")->AddComponent<StagedQuizScreen>();
            screen->Speaker = speaker;
            screen->DecorParent = GameObject::CreateUI("Decor", canvas());
            // The function runs on the root of a new copy. Turning the raycast target off keeps a
            // decoration from swallowing a tap meant for an answer under it.
            screen->DecorPrefab = std::make_shared<engine::Prefab>(
                "Decoration", [](GameObject& root) { root.AddComponent<engine::Image>()->raycastTarget = false; });
            screen->DecorCount = 2.f;
            screen->DecorSprites = {std::make_shared<engine::Sprite>("star")};
            screen->EffectPrefab = scene.effect;
            for (auto* stage : stages) screen->Stages.emplace_back(stage);
            for (float x : {-200.f, 200.f}) screen->Slots.emplace_back(scene.Slot("Slot", {x, -200.f}));
            for (auto* item : items) screen->AnswerItems.emplace_back(item);
        });
    }
    GameObject* speaker = nullptr;
    std::vector<AnswerButton*> items;
    StagedQuizScreen* screen = nullptr;
};

TEST_F(StagedQuiz, AWrongAnswerMarksAndTheStagesGoInOrder) {
    Make(2);
    Step(90);
    EXPECT_EQ(screen->PromptText->text(), "Tap the " + std::string(StagedQuizScreen::AnswerKeyPrefix) + "apple");
    EXPECT_EQ(screen->Decorations.size(), 2u);
    items[1]->Button->Press(); // pear in stage 0: wrong
    EXPECT_EQ(Marks(), 1);
    // The same wrong answer is pressed twice: it stays open, and the second press marks again.
    items[1]->Button->Press();
    EXPECT_EQ(Marks(), 2) << "every wrong answer marks";
    items[0]->Button->Press();
    EXPECT_EQ(Marks(), 2) << "right answers do not mark";
    // The next stage is in place within 9 s of the right answer; ten more frames keep the check
    // away from the exact moment of the change.
    Step(9 * 60 + 10);
    EXPECT_EQ(screen->CurrentStage.get()->gameObject()->name(), "Stage1");
    EXPECT_FALSE(completedAt);
    items[3]->Button->Press(); // pear in stage 1: right
    const float solved = Now();
    // The limit of 800 frames is about 13 s, enough for the 9 s that the last stage takes to
    // complete.
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }, 800));
    EXPECT_NEAR(*completedAt - solved, 9.f, 0.05f);
}

// A page adds four items: cat and dog for side A, then cat and dog for side B. On page p the right
// answers are therefore items[4 * p], the cat of side A, and items[4 * p + 3], the dog of side B.
class PageQuiz : public TapTest {
protected:
    void Make(int pageCount) {
        Batch([&] {
            std::vector<QuizPage*> pages;
            for (int p = 0; p < pageCount; ++p) {
                auto* page = ExerciseScene::Ui("Page" + std::to_string(p), canvas(), {0, 0})->AddComponent<QuizPage>();
                page->SpriteA = std::make_shared<engine::Sprite>("qa");
                page->SpriteB = std::make_shared<engine::Sprite>("qb");
                page->FadeImageA = ExerciseScene::Ui("FadeA", page->transform(), {0, 0})->GetComponent<engine::Image>();
                page->FadeImageB = ExerciseScene::Ui("FadeB", page->transform(), {0, 0})->GetComponent<engine::Image>();
                page->PanelA = GameObject::CreateUI("PanelA", page->transform())->AddComponent<engine::Shadow>();
                page->PanelB = GameObject::CreateUI("PanelB", page->transform())->AddComponent<engine::Shadow>();
                for (int side = 0; side < 2; ++side)
                    for (const char* name : {"cat", "dog"}) {
                        // All buttons start with the same name; the screen later renames them
                        // after their pictures, and the answer is compared with that name.
                        auto* item = Button<AnswerButton>("Item", {-200.f, -200.f});
                        (side == 0 ? page->ItemsA : page->ItemsB).emplace_back(item);
                        // This list grows in step with items, so one index fits both. It stores
                        // pointers to string literals, which live as long as the program.
                        pictureNames.push_back(name);
                        items.push_back(item);
                    }
                page->AnswerNameA = "cat";
                page->AnswerNameB = "dog";
                pages.push_back(page);
            }
            screen = GameObject::Create("Pages")->AddComponent<PageQuizScreen>();
            screen->QuestionImage = ExerciseScene::Ui("Question", canvas(), {0, 300})->GetComponent<engine::Image>();
            screen->EffectPrefab = scene.effect;
            for (auto* page : pages) screen->Pages.emplace_back(page);
            for (auto* item : items) screen->AnswerItems.emplace_back(item);
        });
        // The pictures are replaced once the batch is over, before the test runs its first frames.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->Picture->sprite = std::make_shared<engine::Sprite>(pictureNames[i]);
    }
    std::vector<const char*> pictureNames;
    std::vector<AnswerButton*> items;
    PageQuizScreen* screen = nullptr;
};

// The path is page 0 side A, page 0 side B, then the same on page 1. Long steps between the
// answers let the transitions finish, and the panel's shadow, 20 wide when shown, tells which side
// is active.
TEST_F(PageQuiz, SideBOfTheSamePageFollowsSideAAndTheLastSideEndsFiveSecondsLater) {
    Make(2);
    Step(6 * 60);
    // Kept so that later checks can tell a change of side from a change of page.
    QuizPage* first = screen->CurrentPage.get();
    EXPECT_EQ(screen->ExpectedName, "cat");
    EXPECT_EQ(items[0]->gameObject()->name(), "cat") << "named after its picture";
    EXPECT_NEAR(first->PanelA->effectDistance().x, 20.f, 1e-4f);
    items[1]->Button->Press(); // dog on side A: wrong, nothing locks
    EXPECT_TRUE(items[1]->IsInteractable());
    EXPECT_EQ(Marks(), 0) << "the page quiz does not mark";
    items[0]->Button->Press();
    EXPECT_FALSE(items[0]->IsInteractable());
    Step(12 * 60);
    EXPECT_EQ(screen->CurrentPage.get(), first) << "side B of the same page";
    EXPECT_EQ(screen->ExpectedName, "dog");
    EXPECT_NEAR(first->PanelB->effectDistance().x, 20.f, 1e-4f);
    EXPECT_NEAR(first->PanelA->effectDistance().x, 0.f, 1e-4f) << "side A's shadow shrinks back";
    items[3]->Button->Press();
    Step(14 * 60);
    EXPECT_NE(screen->CurrentPage.get(), first);
    EXPECT_EQ(screen->Pages.size(), 1u);
    EXPECT_FALSE(completedAt);

    // Index 4 is the cat on side A of the second page; index 7, pressed after the change of side,
    // is the dog on its side B.
    items[4]->Button->Press();
    Step(10 * 60);
    items[7]->Button->Press();
    const float tapped = Now();
    // 600 frames are 10 s, twice the expected wait, so a late completion fails on its measured
    // time and not on the limit.
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }, 600));
    EXPECT_NEAR(*completedAt - tapped, 5.f, 0.04f);
}

} // namespace
} // namespace lh::test
