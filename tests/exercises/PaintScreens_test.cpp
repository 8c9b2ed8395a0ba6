// The paint screens: colour paint, swatch paint and count paint.
#include "exercises/ColorPaintScreen.h"
#include "exercises/CountPaintScreen.h"
#include "exercises/PaintScreen.h"
#include "exercises/SwatchPaintScreen.h"
#include "platform/math/Random.h"
#include "tests/exercises/TapScene.h"

#include <algorithm>

namespace lh::test {
namespace {

using engine::GameObject;

// Checks the paint screens by pressing buttons directly and reading colours, locks and completion
// times. The fixtures share PaintTest, which counts completions and makes the colour buttons, and
// each one adds a Make that builds its own screen inside Batch, tints the buttons and steps a
// frame. A test calls Make once, then selects a colour before it paints. Times are measured from
// the frame of the press that starts the feedback to the moment completion is raised.
constexpr engine::Color Red{1, 0, 0, 1};
constexpr engine::Color Blue{0, 0, 1, 1};

class PaintTest : public TapTest {
protected:
    void SetUp() override {
        // The base has to run first, because the listener below is attached to its scene.
        TapTest::SetUp();
        scene.fx->ExerciseCompleted.AddListener(engine::Action<>([this] { ++completions; }));
    }
    // Buttons are placed 200 apart starting at x = -300, so two of them stand at -300 and -100.
    // Their names, "Colour0" and "Colour1", are what a question's parts accept.
    std::vector<AnswerButton*> Colours(int count, float y) {
        std::vector<AnswerButton*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(Button<AnswerButton>("Colour" + std::to_string(i), {-300.f + 200.f * i, y}));
        return made;
    }
    // Colours go by index, so button 0 is Red and button 1 is Blue throughout the tests. The
    // remainder keeps the index inside the palette: a fourth button would be Red again.
    static void Tint(const std::vector<AnswerButton*>& colours) {
        const engine::Color palette[] = {Red, Blue, {0, 1, 0, 1}};
        for (size_t i = 0; i < colours.size(); ++i) colours[i]->Picture->color = palette[i % 3];
    }
    static bool Highlighted(AnswerButton* b) { return SwatchSelection::IsHighlighted(*b); }
    static engine::Color ColourOf(AnswerButton* b) { return b->Picture->color; }
    // Counts every completion, so a test can also show that it is raised only once.
    int completions = 0;
};

// --- swatch paint ---

class SwatchPaint : public PaintTest {
protected:
    void Make(int regionCount) {
        Batch([&] {
            swatches = Colours(2, -300);
            for (int i = 0; i < regionCount; ++i) {
                auto* region = Button<AnswerButton>("Region" + std::to_string(i), {-100.f + 200.f * i, 100});
                region->VoiceClip = engine::AudioClip::Create("region" + std::to_string(i), 0.5f);
                regions.push_back(region);
            }
            screen = GameObject::Create("SwatchPaint")->AddComponent<SwatchPaintScreen>();
            screen->EffectPrefab = scene.effect;
            for (auto* s : swatches) screen->Swatches.emplace_back(s);
            for (auto* r : regions) screen->Regions.emplace_back(r);
        });
        Tint(swatches);
        Step();
    }
    std::vector<AnswerButton*> swatches, regions;
    SwatchPaintScreen* screen = nullptr;
};

// Selecting opens the unpainted regions and locks the chosen swatch; choosing another swatch
// reverses that lock. Painting locks the region for good. The regions stay closed however long the
// screen runs without a selection.
TEST_F(SwatchPaint, NoRegionOpensBeforeASwatchAndTheLastPaintingCompletes) {
    Make(2);
    Step(200);
    EXPECT_TRUE(std::none_of(regions.begin(), regions.end(), [](auto* r) { return r->IsInteractable(); }));
    regions[0]->Button->Press();
    EXPECT_EQ(ColourOf(regions[0]), engine::Color::white()) << "no swatch chosen: nothing painted";
    EXPECT_EQ(screen->Regions.size(), 2u);

    swatches[0]->Button->Press();
    EXPECT_TRUE(regions[0]->IsInteractable() && regions[1]->IsInteractable());
    EXPECT_TRUE(Highlighted(swatches[0]));
    EXPECT_FALSE(swatches[0]->IsInteractable());
    swatches[1]->Button->Press();
    EXPECT_FALSE(Highlighted(swatches[0])) << "the earlier swatch is released";
    EXPECT_TRUE(swatches[0]->IsInteractable());
    EXPECT_TRUE(Highlighted(swatches[1]));
    EXPECT_FALSE(swatches[1]->IsInteractable());

    // Swatch 1 was selected last, so the region turns Blue. Selecting swatch 0 afterwards must
    // neither recolour nor reopen it.
    regions[0]->Button->Press();
    EXPECT_EQ(ColourOf(regions[0]), Blue);
    EXPECT_FALSE(regions[0]->IsInteractable()) << "a painted region stays locked";
    swatches[0]->Button->Press();
    EXPECT_FALSE(regions[0]->IsInteractable()) << "a new swatch opens only the unpainted regions";
    Step(100);
    EXPECT_EQ(completions, 0);

    regions[1]->Button->Press();
    // Read before any further frame, so that the 2.5 s are measured from the last painting.
    const float painted = Now();
    EXPECT_EQ(ColourOf(regions[1]), Red);
    EXPECT_TRUE(std::none_of(swatches.begin(), swatches.end(), [](auto* s) { return s->IsInteractable(); }));
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }));
    EXPECT_NEAR(*completedAt - painted, 2.5f, 0.04f);
    // Runs on well past the completion to catch a second one.
    Step(300);
    EXPECT_EQ(completions, 1);
}

// --- colour paint ---

class ColorPaint : public PaintTest {
protected:
    void Make(int pictureCount) {
        Batch([&] {
            answers = Colours(2, -300);
            target = Button<AnswerButton>("Target", {0, 100});
            target->PlayVoiceOnClick = false;
            screen = GameObject::Create("ColorPaint")->AddComponent<ColorPaintScreen>();
            screen->EffectPrefab = scene.effect;
            for (auto* a : answers) screen->Answers.emplace_back(a);
            screen->Target = target;
            // Only the name clip is set, as "picture0", "picture1" and so on, because the tests
            // recognise pictures by the clips that play.
            for (int i = 0; i < pictureCount; ++i)
                screen->Pictures.push_back(
                    {nullptr, nullptr, nullptr, engine::AudioClip::Create("picture" + std::to_string(i), 0.5f)});
        });
        Tint(answers);
        // Taken before the first step, so the intro's full length is counted.
        start = Now();
        Step();
    }
    // Merges the plays of all pictures, since which picture comes first is random and the tests
    // care only about how many names were played. Clips that were never made simply add nothing.
    std::vector<int> NamePlays() const {
        std::vector<int> all;
        for (int i = 0; i < 3; ++i) {
            auto frames = PlaysOf("picture" + std::to_string(i));
            all.insert(all.end(), frames.begin(), frames.end());
        }
        std::sort(all.begin(), all.end());
        return all;
    }
    std::vector<AnswerButton*> answers;
    AnswerButton* target = nullptr;
    ColorPaintScreen* screen = nullptr;
    float start = 0.f;
};

TEST_F(ColorPaint, ASecondSelectionReleasesTheFirst) {
    Make(1);
    // Make steps just one frame, so the colours can already be selected while the intro is still
    // running.
    EXPECT_FALSE(target->IsInteractable()) << "locked until a colour is selected";
    answers[0]->Button->Press();
    EXPECT_TRUE(target->IsInteractable());
    answers[1]->Button->Press();
    EXPECT_FALSE(Highlighted(answers[0]));
    EXPECT_TRUE(answers[0]->IsInteractable());
    EXPECT_TRUE(Highlighted(answers[1]));
    EXPECT_FALSE(answers[1]->IsInteractable());
    EXPECT_EQ(screen->SelectedAnswer(), answers[1]);
}

TEST_F(ColorPaint, ASecondTapDuringTheFeedbackPaintsNothing) {
    Make(1);
    Step(200);
    answers[0]->Button->Press();
    target->Button->Press();
    EXPECT_EQ(ColourOf(target), Red);
    const float painted = Now();
    Step(30);
    // The target is set back to white by hand. Without this a second painting in the same Red
    // would look like no change at all.
    target->Picture->color = engine::Color::white();
    target->Button->Press();
    EXPECT_EQ(ColourOf(target), engine::Color::white()) << "the target is locked until the next selection";
    EXPECT_EQ(screen->PaintingsStarted(), 1);
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 900));
    // The 8 s run from the first painting. The ignored second tap must neither restart nor shorten
    // that wait.
    EXPECT_NEAR(*completedAt - painted, 8.f, 0.04f);
    Step(600);
    EXPECT_EQ(completions, 1);
}

TEST_F(ColorPaint, TheFirstPictureIsNamedByTheIntroAndLaterOnesAsTheyComeUp) {
    // A fixed seed makes the random choice of picture the same on every run.
    engine::Random::InitState(7);
    Make(2);
    // 0.5 s, two answers 0.1 s apart, 1.0 s, 0.1 s: the intro names the first picture.
    ASSERT_TRUE(StepUntil([&] { return !NamePlays().empty(); }));
    // The sum is 0.5 + 2 × 0.1 + 1.0 + 0.1 = 1.8 s.
    EXPECT_NEAR(Now() - start, 1.8f, 0.05f);
    EXPECT_EQ(NamePlays().size(), 1u);

    answers[1]->Button->Press();
    target->Button->Press();
    const float painted = Now();
    EXPECT_EQ(ColourOf(target), Blue);
    EXPECT_EQ(screen->Pictures.size(), 1u);
    // The feedback names it once more (2.0 s), the next picture comes up named at 8.5 s.
    ASSERT_TRUE(StepUntil([&] { return NamePlays().size() == 3u; }, 900));
    EXPECT_NEAR(Now() - painted, 8.5f, 0.05f);
    EXPECT_EQ(ColourOf(target), engine::Color::white()) << "the next picture starts white";
    EXPECT_EQ(screen->SelectedAnswer(), nullptr) << "the selection is cleared";
    EXPECT_FALSE(Highlighted(answers[1]));
    EXPECT_TRUE(answers[0]->IsInteractable() && answers[1]->IsInteractable());
    EXPECT_FALSE(target->IsInteractable());
    EXPECT_EQ(completions, 0);
}

// --- count paint ---

class CountPaint : public PaintTest {
protected:
    // Each entry of counts becomes one task. Slots stand 150 apart from x = -300, which gives
    // -300, -150, 0 and 150 for the default four. Make returns only once the check button is open,
    // so tests start after the intro.
    void Make(std::vector<int> counts, int slotCount = 4) {
        Batch([&] {
            choices = Colours(2, -300);
            for (int i = 0; i < slotCount; ++i)
                slots.push_back(Button<AnswerButton>("Slot" + std::to_string(i), {-300.f + 150.f * i, 100}));
            for (auto* s : slots) s->PlayVoiceOnClick = false;
            check = Button<AnswerButton>("Check", {300, -300});
            check->PlayVoiceOnClick = false;
            // The screen clones this object for its hints. The template lives in the scene too,
            // which is why Hints has to tell the two apart.
            GameObject* hint = GameObject::Create("Hint");
            hint->AddComponent<engine::ParticleSystem>();
            screen = GameObject::Create("CountPaint")->AddComponent<CountPaintScreen>();
            screen->EffectPrefab = scene.effect;
            screen->HintTemplate = hint->GetComponent<engine::ParticleSystem>();
            for (auto* c : choices) screen->Choices.emplace_back(c);
            for (auto* s : slots) screen->Slots.emplace_back(s);
            screen->CheckButton = check;
            for (size_t t = 0; t < counts.size(); ++t)
                screen->Tasks.push_back(
                    {counts[t], nullptr, engine::AudioClip::Create("task" + std::to_string(t), 0.5f)});
        });
        Tint(choices);
        Step();
        // ASSERT macros leave the function with a plain return, so Make has to stay void.
        ASSERT_TRUE(StepUntil([&] { return check->IsInteractable(); }));
    }
    // Every hint clone in the scene, stopped or playing.
    static std::vector<engine::ParticleSystem*> Hints() {
        std::vector<engine::ParticleSystem*> found;
        for (auto* p : GameObject::FindObjectsOfType<engine::ParticleSystem>())
            if (p->gameObject()->name() == "Hint(Clone)") found.push_back(p);
        return found;
    }
    // Paints one slot and checks, which fails only for a task whose count is not 1. Slot 0 must be
    // white and a colour selected beforehand, or the tap would clear it or do nothing. The steps
    // let the feedback end before the next call.
    void FailCheck() {
        slots[0]->Button->Press();
        check->Button->Press();
        Step(150);
    }
    std::vector<AnswerButton*> choices, slots;
    AnswerButton* check = nullptr;
    CountPaintScreen* screen = nullptr;
};

TEST_F(CountPaint, ATapClearsTheSameColourPaintsWhiteAndRecoloursAnother) {
    Make({2});
    EXPECT_FALSE(slots[0]->IsInteractable()) << "the slots wait for a colour";
    choices[0]->Button->Press();
    // Follows a single slot through white, Red, white, Red, Blue, white. PaintedCount rises only
    // when a white slot is painted and falls only when a slot is cleared, so changing Red to Blue
    // leaves it at 1.
    struct Tap {
        AnswerButton* colour;
        engine::Color shown;
        int count;
    } taps[] = {
        {choices[0], Red, 1},                    // white: painted, counted
        {choices[0], engine::Color::white(), 0}, // the same colour: cleared
        {choices[0], Red, 1},                    // painted again
        {choices[1], Blue, 1},                   // another colour: recoloured, count unchanged
        {choices[1], engine::Color::white(), 0}, // now the same colour
    };
    for (const auto& tap : taps) {
        // The colour is pressed only when it is not selected yet, so repeated taps test the slot
        // and not the selection.
        if (screen->Selected() != tap.colour) tap.colour->Button->Press();
        slots[0]->Button->Press();
        EXPECT_EQ(ColourOf(slots[0]), tap.shown);
        EXPECT_EQ(screen->PaintedCount, tap.count);
    }
}

TEST_F(CountPaint, TheThirdFailedCheckShowsHintsOnceAndASolvedTaskStopsThem) {
    Make({2, 1});
    // The colour is chosen once for the whole first task, so the selection has to survive the
    // failed checks for the slots to be painted later.
    choices[0]->Button->Press();
    FailCheck();
    EXPECT_EQ(screen->WrongChecks, 1);
    // One painted slot against a count of 2 fails, and the failure resets both the slot and the
    // counter, so the next attempt starts from nothing.
    EXPECT_EQ(screen->PaintedCount, 0);
    EXPECT_EQ(ColourOf(slots[0]), engine::Color::white()) << "a failed check clears the painting";
    FailCheck();
    // Two failures are still below the limit; hints come with the third.
    EXPECT_TRUE(Hints().empty());
    FailCheck();
    auto hints = Hints();
    ASSERT_EQ(hints.size(), 2u) << "one per counted slot";
    for (auto* h : hints) {
        EXPECT_TRUE(h->isPlaying());
        EXPECT_FLOAT_EQ(h->transform()->position().z, CountPaintScreen::HintZ);
    }
    std::vector<float> xs;
    for (auto* h : hints) xs.push_back(h->transform()->position().x);
    // The order in which the hints are found is not relied upon, so their x positions are sorted
    // before being matched to slots 0 and 1, which stand from left to right.
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], slots[0]->transform()->position().x);
    EXPECT_FLOAT_EQ(xs[1], slots[1]->transform()->position().x);
    FailCheck();
    EXPECT_EQ(Hints().size(), 2u) << "a fourth failure adds none";

    slots[0]->Button->Press();
    // Slot 2 is painted although the hints point at slots 0 and 1. The check looks at how many
    // slots are painted, not which.
    slots[2]->Button->Press();
    check->Button->Press();
    EXPECT_FALSE(screen->HintShown);
    // Stopping a hint does not take it out of the scene at once, so the clones are looked up again
    // and checked for not playing.
    for (auto* h : Hints()) EXPECT_FALSE(h->isPlaying());
    EXPECT_FALSE(slots[0]->IsInteractable());
    // The solved task has already left the list, while the next one is set up only after the
    // feedback.
    EXPECT_EQ(screen->Tasks.size(), 1u);
    // 0.5 + 2.0 + 4.0 s, then the next task: white slots, counter reset, its hints gone from the list.
    Step(400);
    EXPECT_EQ(screen->WrongChecks, 0);
    EXPECT_TRUE(screen->HintEffects.empty());
    EXPECT_EQ(ColourOf(slots[0]), engine::Color::white());
    EXPECT_EQ(screen->Selected(), nullptr);
    EXPECT_TRUE(check->IsInteractable());

    // The selection was cleared with the new task, so a colour must be chosen again. One slot is
    // enough, as the second task's count is 1.
    choices[1]->Button->Press();
    slots[3]->Button->Press();
    check->Button->Press();
    const float solved = Now();
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 900));
    // The last task waits the same 0.5 + 2.0 + 4.0 = 6.5 s before completion.
    EXPECT_NEAR(*completedAt - solved, 6.5f, 0.05f);
}

// --- question paint ---

class QuestionPaint : public PaintTest {
protected:
    // Questions of parts; every part accepts both colours.
    template <class Screen> Screen* Make(const std::vector<int>& partsPerQuestion, bool consume) {
        Screen* made = nullptr;
        Batch([&] {
            answers = Colours(2, -300);
            for (size_t q = 0; q < partsPerQuestion.size(); ++q) {
                auto* go = ExerciseScene::Ui("Question" + std::to_string(q), canvas(), {0, 100});
                go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
                auto* question = go->AddComponent<PaintQuestion>();
                question->Animator = go->GetComponent<engine::Animator>();
                question->ConsumeNames = consume;
                question->Voice = engine::AudioClip::Create("question" + std::to_string(q), 0.5f);
                for (int i = 0; i < partsPerQuestion[q]; ++i) {
                    auto* part =
                        Button<PaintTarget>("Part" + std::to_string(q) + std::to_string(i), {-200.f + 150.f * i, 100});
                    // Passing true keeps the part where it was placed on the canvas when it moves
                    // under the question.
                    part->transform()->SetParent(go->transform(), true);
                    part->PlayVoiceOnClick = false;
                    // These have to equal the names Colours gives its buttons, or no painting
                    // would be judged right.
                    part->AcceptedNames = {"Colour0", "Colour1"};
                    question->Targets.emplace_back(part);
                    parts.push_back(part);
                }
                questions.push_back(question);
            }
            made = GameObject::Create("Paint")->AddComponent<Screen>();
            made->EffectPrefab = scene.effect;
            for (auto* a : answers) made->Answers.emplace_back(a);
            for (auto* q : questions) made->Questions.emplace_back(q);
        });
        Tint(answers);
        Step();
        return made;
    }
    static float Alpha(AnswerButton* b) { return b->Picture->color.a; }
    std::vector<AnswerButton*> answers;
    std::vector<PaintQuestion*> questions;
    std::vector<PaintTarget*> parts;
};

// With three parts and two consumable colours the accepted names shrink from both, to "Colour1"
// after part 0, to none after part 1. The last part can therefore only be judged wrong, which the
// end of the test uses.
TEST_F(QuestionPaint, PartsOpenInOrderAndAConsumedColourIsWrongOnTheOthers) {
    auto* screen = Make<QuestionPaintScreen>({3}, true);
    Step(200);
    EXPECT_TRUE(parts[0]->IsInteractable());
    EXPECT_FLOAT_EQ(Alpha(parts[0]), 1.f);
    for (int i : {1, 2}) {
        EXPECT_FALSE(parts[i]->IsInteractable());
        EXPECT_FLOAT_EQ(Alpha(parts[i]), 0.f) << "invisible until its turn";
    }
    parts[0]->Button->Press();
    EXPECT_EQ(ColourOf(parts[0]), engine::Color::white()) << "no colour selected: nothing happens";

    answers[0]->Button->Press();
    parts[0]->Button->Press();
    EXPECT_EQ(ColourOf(parts[0]), Red);
    EXPECT_FALSE(parts[0]->IsInteractable());
    EXPECT_FALSE(parts[0]->Picture->raycastTarget);
    EXPECT_TRUE(parts[1]->IsInteractable());
    EXPECT_FLOAT_EQ(Alpha(parts[1]), 1.f);
    EXPECT_FALSE(parts[2]->IsInteractable());
    // The selection staying is what lets the next press try the same colour on part 1, where it
    // has been used up.
    EXPECT_EQ(screen->Selected(), answers[0]) << "the colour stays selected after a right painting";

    // Colour 0 was consumed by part 0, so it is wrong here. It shows for 2 s, then the part turns
    // white again and the selection is dropped.
    parts[1]->Button->Press();
    const float wrong = Now();
    EXPECT_EQ(ColourOf(parts[1]), Red) << "the wrong colour shows";
    ASSERT_TRUE(StepUntil([&] { return ColourOf(parts[1]) == engine::Color::white(); }));
    EXPECT_NEAR(Now() - wrong, 2.f, 0.04f);
    EXPECT_EQ(screen->Selected(), nullptr);
    EXPECT_FALSE(Highlighted(answers[0]));
    EXPECT_TRUE(parts[1]->IsInteractable()) << "the same part waits for another colour";

    answers[1]->Button->Press();
    parts[1]->Button->Press();
    EXPECT_EQ(ColourOf(parts[1]), Blue);
    // Two of the three parts have left the list, so only part 2 remains.
    EXPECT_EQ(questions[0]->Targets.size(), 1u);
    answers[0]->Button->Press();
    parts[2]->Button->Press();
    EXPECT_TRUE(parts[2]->AcceptedNames.empty()) << "both colours used on this question";
    // A part leaves Targets only by a right painting, so the size staying at 1 shows the verdict
    // even while the colour is on display.
    EXPECT_EQ(questions[0]->Targets.size(), 1u) << "judged wrong, not painted";
    EXPECT_TRUE(parts[2]->IsInteractable());
}

TEST_F(QuestionPaint, WithoutConsumingAColourServesEveryPartAndTheLastQuestionCompletes) {
    Make<QuestionPaintScreen>({2}, false);
    Step(200);
    // One selection serves both parts, since a right painting keeps it and nothing is consumed.
    answers[0]->Button->Press();
    parts[0]->Button->Press();
    parts[1]->Button->Press();
    const float painted = Now();
    EXPECT_EQ(ColourOf(parts[1]), Red);
    EXPECT_FALSE(answers[1]->IsInteractable()) << "every answer locks for the feedback";
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 900));
    EXPECT_NEAR(*completedAt - painted, 8.f, 0.04f);
}

TEST_F(QuestionPaint, FreePaintOpensAQuestionsNextPartAndCompletesSixSecondsAfterTheLast) {
    Make<FreePaintScreen>({2, 1}, false);
    // Part 1 is locked by hand before the first question starts, leaving parts 0 and 2 open.
    // Painting part 0 is then what has to open it.
    parts[1]->SetInteractable(false);
    Step(200);
    answers[0]->Button->Press();
    parts[2]->Button->Press();
    EXPECT_EQ(ColourOf(parts[2]), Red) << "any open part, any question";
    EXPECT_EQ(Highlighted(answers[0]), false) << "the selection clears after every painting";
    parts[1]->Button->Press();
    EXPECT_EQ(ColourOf(parts[1]), engine::Color::white()) << "locked until the part before it is painted";

    // The painting of part 2 cleared the selection, so a colour has to be chosen again before each
    // part.
    answers[1]->Button->Press();
    parts[0]->Button->Press();
    EXPECT_TRUE(parts[1]->IsInteractable());
    // A long wait with part 1 still unpainted: finishing the other question must not complete the
    // exercise.
    Step(400);
    EXPECT_EQ(completions, 0);
    answers[1]->Button->Press();
    parts[1]->Button->Press();
    const float painted = Now();
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 900));
    // The 6 s count from the last part painted in any question, here part 1 of the first one.
    EXPECT_NEAR(*completedAt - painted, 6.f, 0.04f);
}

} // namespace
} // namespace lh::test
