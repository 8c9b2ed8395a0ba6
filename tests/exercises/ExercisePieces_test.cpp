// The shared pieces on their own: idle hints, overlapping input blocks, marks, answer buttons,
// the shuffler and the mascot.
#include "exercises/AnswerShuffler.h"
#include "exercises/MascotController.h"
#include "platform/input/InputDevice.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

// Checks the shared exercise parts one at a time, by building a bare scene with few or no items,
// calling a part directly or pressing the mouse, and stepping frames. Results are read from what
// the parts leave behind: cue trigger counts, hint states, the audio play log and the error log.
// Step counts are chosen on either side of a delay at about 60 steps a second, so 70 steps pass a
// 1 s delay. Scene members can be used only after Build has filled them.
class ExercisePieces : public EngineTest {
protected:
    ExerciseScene scene;
};

TEST_F(ExercisePieces, TheHintPlaysAfterTheIdleTimeAndTheNextPressClosesIt) {
    scene.Build({}, {});
    // Long enough that the idle count cannot be what shows the hint within the 70 steps below.
    scene.hints->IdleThreshold = 2.f;
    Step(70); // the start's restart after 1 s shows the hint at once
    EXPECT_EQ(scene.startCue->TriggerCount, 1);
    EXPECT_TRUE(scene.hints->IsHinting);

    engine::InputDevice::PressMouseButton(0);
    Step();
    EXPECT_EQ(scene.endCue->TriggerCount, 1);
    EXPECT_EQ(scene.hints->State, IdleHintController::StateArmed);
    Step(200); // held: no count
    EXPECT_EQ(scene.startCue->TriggerCount, 1);
    engine::InputDevice::ReleaseMouseButton(0);
    Step(2);
    EXPECT_EQ(scene.hints->State, IdleHintController::StateCounting);
    Step(100);
    engine::InputDevice::PressMouseButton(0); // input restarts the count
    Step();
    engine::InputDevice::ReleaseMouseButton(0);
    // The idle time of 2 s is about 120 steps. Had the press not restarted the count, the 100
    // steps before it and these 100 would have passed the limit; the 30 that follow bring the new
    // count to about 130, and the hint plays.
    Step(100);
    EXPECT_EQ(scene.startCue->TriggerCount, 1);
    Step(30);
    EXPECT_EQ(scene.startCue->TriggerCount, 2);
}

TEST_F(ExercisePieces, EachRestartRunsItsOwnRoutineAndTheFinishEndsTheHints) {
    // The negative delay keeps the start's own restart out of the way, so the cue counts below
    // come from the explicit calls alone.
    scene.Build({}, {}, [](MatchScreen& s) { s.Config.HintRestartDelay = -1.f; });
    Step();
    scene.hints->RestartAfter(1.f, false);
    Step(30);
    scene.hints->RestartAfter(1.f, false);
    // The first restart is due about 60 steps after its call and the second about 90, as it began
    // 30 steps later. At step 65 one has fired and at step 95 both have; a single shared timer
    // could not give both counts.
    Step(35);
    EXPECT_EQ(scene.startCue->TriggerCount, 1);
    Step(30);
    EXPECT_EQ(scene.startCue->TriggerCount, 2);

    scene.hints->FlashHint();
    EXPECT_EQ(scene.endCue->TriggerCount, 1) << "the showing hint is closed";
    Step(65);
    EXPECT_FALSE(scene.hints->gameObject()->activeSelf());
    scene.hints->RestartAfter(0.f, false); // finished: nothing more
}

TEST_F(ExercisePieces, OverlappingInputBlocksEndOnTheirOwnTimers) {
    scene.Build({}, {});
    Step();
    scene.fx->BlockInputFor(0.f);
    Step();
    EXPECT_FALSE(scene.eventSystem->enabled());
    Step();
    EXPECT_TRUE(scene.eventSystem->enabled()) << "a zero block lasts one frame";

    scene.fx->BlockInputFor(1.f);
    // The first block ends near step 60 and the second near step 90. The checks at steps 65 and 95
    // fall just after each end.
    Step(30);
    scene.fx->BlockInputFor(1.f);
    Step(35);
    EXPECT_TRUE(scene.eventSystem->enabled()) << "the first block to end gives input back";
    EXPECT_EQ(scene.fx->ActiveBlocks(), 1) << "the second runs on to its own end";
    Step(30);
    EXPECT_TRUE(scene.eventSystem->enabled());
    EXPECT_EQ(scene.fx->ActiveBlocks(), 0);

    scene.fx->BlockInputFor(5.f);
    Step(2);
    scene.fx->gameObject()->SetActive(false);
    EXPECT_TRUE(scene.eventSystem->enabled()) << "a stopped block gives input back";
}

TEST_F(ExercisePieces, MarksStopAtTheIconsAndCompleteAtThree) {
    scene.Build({}, {});
    for (int i = 0; i < 3; ++i) scene.marks->Advance();
    EXPECT_TRUE(scene.marks->IsComplete());
    EXPECT_EQ(scene.marks->Icons[3]->IconImage->sprite, nullptr);
    // Three marks complete the row but do not stop the count: with five icons a fourth mark is
    // still taken.
    scene.marks->Advance();
    EXPECT_EQ(scene.marks->Marks, 4);
    // With two icons and two marks no icon is left to fill, so the count stays at 2, which is
    // short of complete.
    scene.marks->Icons.resize(2);
    scene.marks->Marks = 2;
    scene.marks->Advance();
    EXPECT_EQ(scene.marks->Marks, 2);
    EXPECT_FALSE(scene.marks->IsComplete());

    // The instance clears only for itself.
    auto* other = engine::GameObject::Create("Other")->AddComponent<ProgressIndicator>();
    engine::Object::DestroyImmediate(scene.marks->gameObject());
    EXPECT_EQ(ProgressIndicator::Instance.get(), other);
}

TEST_F(ExercisePieces, ALockedAnswerSpeaksAndPressesNoMoreAndAReleaseNeedsAPress) {
    scene.Build({}, {"CatBasket"});
    AnswerButton* answer = scene.pieces[0];
    // The log is shared by the audio sources, so it is emptied to count this button's sounds
    // alone.
    engine::AudioSource::ClearPlayLog();
    answer->Button->Press();
    EXPECT_EQ(engine::AudioSource::PlayLog().size(), 1u);
    answer->OnReleased();
    EXPECT_FALSE(answer->Animator->GetBool(AnswerButton::ReleaseTrigger));
    answer->OnPressed();
    // Locking between press and release makes the release ignored, so the button still counts as
    // pressed.
    answer->SetInteractable(false);
    answer->OnReleased();
    EXPECT_TRUE(answer->IsPressed);
    // Unlocked first, so that the silence of the click below is due to the correct mark and not to
    // the earlier lock.
    answer->SetInteractable(true);
    answer->MarkCorrect();
    answer->Button->onClick.Invoke();
    EXPECT_EQ(engine::AudioSource::PlayLog().size(), 1u);
}

TEST_F(ExercisePieces, TheShufflerPermutesTheSlotsAndLeavesItemsWithoutASlotInPlace) {
    std::vector<engine::Transform*> items, slots;
    for (int i = 0; i < 3; ++i) {
        items.push_back(engine::GameObject::Create("I" + std::to_string(i))->transform());
        slots.push_back(engine::GameObject::Create("S" + std::to_string(i))->transform());
        slots.back()->setPosition(engine::Vector3(10.f * (i + 1), 0, 0));
    }
    AnswerShuffler::ShufflePositions(items, slots);
    std::vector<float> xs;
    for (auto* item : items) xs.push_back(item->position().x);
    // The shuffled order is random; sorting makes the check hold for any order while still showing
    // that each slot was used once.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{10.f, 20.f, 30.f}));

    auto* extra = engine::GameObject::Create("Extra")->transform();
    extra->setPosition(engine::Vector3(-5, 0, 0));
    AnswerShuffler::ShufflePositions({items[0], extra}, {slots[0]});
    EXPECT_EQ(extra->position(), engine::Vector3(-5, 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, AnswerShuffler::MoreItemsThanSlotsLog));
}

TEST_F(ExercisePieces, TheMascotGivesLinesOnlyWhileHintingAndSkipsAMissingLine) {
    scene.Build({}, {}, [](MatchScreen& s) { s.Config.HintRestartDelay = -1.f; });
    auto* mascot = engine::GameObject::Create("Mascot")->AddComponent<MascotController>();
    auto* line = engine::GameObject::Create("Line")->AddComponent<HintCue>();
    auto* goal = engine::GameObject::Create("Goal")->transform();
    Step();
    mascot->PlayLine(1.f, 0.f, line);
    Step(70);
    EXPECT_EQ(line->TriggerCount, 0);

    // Hinting is switched on by hand, flag and state together, so lines are allowed without
    // waiting for a real hint.
    scene.hints->IsHinting = true;
    scene.hints->State = IdleHintController::StateHinting;
    goal->setPosition(engine::Vector3(1, 0, 0));
    mascot->WalkTo(goal, 1.f, 0.1f, line);
    Step(30);
    goal->setPosition(engine::Vector3(2, 0, 0)); // a moving goal is followed
    Step(120);
    EXPECT_EQ(mascot->transform()->position(), engine::Vector3(2, 0, 0));
    Step(10);
    EXPECT_EQ(line->TriggerCount, 1);

    mascot->JumpTo(goal, 0.f, 0.f, line);
    // Destroyed after the jump was asked for but before any step, so the routine meets a line that
    // has gone.
    engine::Object::DestroyImmediate(line->gameObject());
    Step(5); // the line is gone: skipped
    mascot->TriggerLine(nullptr);
    Step(60);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

} // namespace
} // namespace lh::test
