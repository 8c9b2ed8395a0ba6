// The question quiz exercise.
#include "exercises/QuestionQuizScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/events/Action.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"

namespace lh {

// Built on the first call and kept for the program's life. That matters because DemoRoutine walks
// the list by reference across its waits; a plain local list would be gone by then.
const std::vector<QuestionQuizScreen::DemoPointSpec>& QuestionQuizScreen::LongDemoPoints() {
    static const std::vector<DemoPointSpec> points{
        {0, 14.f, 1.f}, {1, 14.5f, 1.5f}, {2, 14.f, 2.f}, {3, 14.f, 2.f}, {4, 14.5f, 0.f}};
    return points;
}

const std::vector<QuestionQuizScreen::DemoPointSpec>& QuestionQuizScreen::ShortDemoPoints() {
    static const std::vector<DemoPointSpec> points{{0, 5.5f, 0.6f}, {1, 6.f, 0.6f},  {2, 6.f, 0.6f},
                                                   {3, 5.5f, 0.5f}, {4, 5.5f, 0.5f}, {5, 5.5f, 0.f}};
    return points;
}

// A missing character is skipped, so the demo's timing runs the same with or without it.
void QuestionQuizScreen::PlayOn(const engine::Ref<engine::Animator>& animator, std::string_view state) {
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void QuestionQuizScreen::Awake() {
    ExerciseScreen::Awake();
    std::vector<engine::Transform*> buttons, anchors;
    for (auto& button : AnswerButtons) buttons.push_back(button ? button->transform() : nullptr);
    for (auto& anchor : Anchors) anchors.push_back(anchor.get());
    AnswerShuffler::ShufflePositions(buttons, anchors);
    for (auto& answer : AnswerButtons) {
        AnswerButton* button = answer.get();
        if (!button) continue;
        // The answers stay shut until DemoRoutine opens them, just before the first question.
        button->SetInteractable(false);
        if (engine::Button* control = button->Button.get()) {
            // The handler holds a Ref, and OnAnswerClicked returns on null, so a button that has
            // gone is ignored.
            engine::Ref<AnswerButton> bound(button);
            control->onClick.AddListener(engine::Action<>([this, bound] { OnAnswerClicked(bound.get()); }));
        }
    }
}

void QuestionQuizScreen::Start() {
    ExerciseScreen::Start();
    StartCoroutine(DemoRoutine());
}

engine::Coroutine QuestionQuizScreen::ItemsIntroRoutine() {
    co_await engine::WaitForSeconds{Config.IntroLeadSeconds};
    co_await PlayIntroOf(&AnswerButtons, Config.IntroStepSeconds);
}

// With SkipDemo the first question comes after 1 + 3 = 4 seconds; otherwise the demo adds 2
// seconds, the talk lengths of its points and the pauses between them.
engine::Coroutine QuestionQuizScreen::DemoRoutine() {
    co_await engine::WaitForSeconds{1.f};
    if (!SkipDemo) {
        co_await engine::WaitForSeconds{2.f};
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(IntroClip);
        for (const DemoPointSpec& point : LongDemo ? LongDemoPoints() : ShortDemoPoints()) {
            co_await DemoPoint(point.Index, point.Length);
            if (point.Pause > 0.f) co_await engine::WaitForSeconds{point.Pause};
        }
    }
    co_await engine::WaitForSeconds{3.f};
    for (auto& button : AnswerButtons)
        if (AnswerButton* b = button.get()) b->SetInteractable(true);
    NextQuestion();
}

// Presses one demo button, animates the talk for the given length, then releases it. In the long
// form the four waits are quarters, with 1 second moved from the last to the second: length 14
// gives 3.5 + 4.5 + 3.5 + 2.5 = 14. The last wait needs a length above 4 to stay positive.
engine::Coroutine QuestionQuizScreen::DemoPoint(int index, float length) {
    AnswerButton* button = index >= 0 && static_cast<size_t>(index) < DemoButtons.size()
                               ? DemoButtons[static_cast<size_t>(index)].get()
                               : nullptr;
    if (!button) {
        // A missing button ends the point without its talk time; DemoRoutine still waits the
        // point's pause.
        engine::Debug::LogError(NoDemoButtonLog);
        co_return;
    }
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(DemoEffectPrefab, button->transform()->position());
    button->PlayState(AnswerButton::PressTrigger);
    if (LongDemo) {
        PlayOn(QuestionCharacter, ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{length * 0.25f};
        PlayOn(QuestionCharacter, ExerciseNames::AfterAnswerState);
        co_await engine::WaitForSeconds{length * 0.25f + 1.f};
        PlayOn(AnswerCharacter, ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{length * 0.25f};
        PlayOn(AnswerCharacter, ExerciseNames::AfterAnswerState);
        co_await engine::WaitForSeconds{length * 0.25f - 1.f};
    } else {
        PlayOn(AnswerCharacter, ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{length * 0.5f};
        PlayOn(AnswerCharacter, ExerciseNames::AfterAnswerState);
        co_await engine::WaitForSeconds{length * 0.5f};
    }
    // The button may have gone during the talk.
    if (index < static_cast<int>(DemoButtons.size()))
        if (AnswerButton* still = DemoButtons[static_cast<size_t>(index)].get())
            still->PlayState(AnswerButton::ReleaseTrigger);
}

void QuestionQuizScreen::NextQuestion() {
    if (Questions.empty()) {
        engine::Debug::LogError(NoQuestionsLog);
        return;
    }
    // The index is stored for OnAnswerClicked, which erases this question once it is answered, so
    // Questions must keep its order while one is open. Current is a copy, so its Reply outlives
    // the erase.
    currentIndex_ =
        RandomOrder ? static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Questions.size()))) : 0;
    Current = Questions[currentIndex_];
    asking_ = true;
    BlockInput(VoiceSeconds({Current.Prompt.get()}, PromptLockMargin));
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(Current.Prompt);
    PlayOn(QuestionCharacter, ExerciseNames::ItemIntroState);
}

void QuestionQuizScreen::OnAnswerClicked(AnswerButton* button) {
    // asking_ is false between a right answer and the next question, so a late tap can't score or
    // erase a second time.
    if (!button || !asking_) return;
    SoundManager* sound = SoundManager::Instance.get();
    // The key needs to be just a part of the button's name: key "7" fits a button named "Answer7",
    // and also "Answer17".
    if (button->gameObject()->name().find(Current.Key) != std::string::npos) {
        asking_ = false;
        BlockInput(VoiceSeconds({Current.Reply.get()}));
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(EffectPrefab, button->transform()->position());
        if (sound) {
            sound->PlayCorrect();
            sound->PlayOneShot(Current.Reply);
        }
        button->MarkCorrect();
        PlayOn(QuestionCharacter, ExerciseNames::AfterAnswerState);
        // Erased before AfterCorrectRoutine starts, since that routine takes an empty list to mean
        // the last question was answered.
        Questions.erase(Questions.begin() + static_cast<std::ptrdiff_t>(currentIndex_));
        StartCoroutine(AfterCorrectRoutine());
        return;
    }
    // A miss leaves asking_ true: the prompt is spoken again and the same question stays open for
    // another try.
    BlockInput(VoiceSeconds({Current.Prompt.get()}, WrongLockMargin));
    if (sound) {
        sound->PlayWrong();
        sound->PlayOneShot(Current.Prompt);
    }
    button->MarkWrong();
}

engine::Coroutine QuestionQuizScreen::AfterCorrectRoutine() {
    PlayOn(AnswerCharacter, ExerciseNames::ItemIntroState);
    // The reply's length sets the wait, 0 without a clip, so the next prompt doesn't talk over it.
    const float reply = Current.Reply ? Current.Reply->length() : 0.f;
    co_await engine::WaitForSeconds{reply};
    PlayOn(AnswerCharacter, ExerciseNames::AfterAnswerState);
    if (Questions.empty()) RaiseCompleted();
    else NextQuestion();
}

} // namespace lh
