// The picture choice screens.
#include "exercises/ChoiceScreen.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SceneUIHelper.h"
#include "exercises/SoundManager.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"

namespace lh {

// Runs each question as a chain of coroutines. QuestionRoutine draws a question and brings in the
// speaker and the answers, a tap goes to OnAnswerClicked, and a right answer starts NextRoutine,
// which raises completion or starts QuestionRoutine again. A wrong answer leaves the same question
// up. DrawQuestion sets Current and currentIndex_ together, and the index holds only until the
// answered question is erased. The derived screens supply judging, prompts and timings through the
// virtual hooks.
void ChoiceScreen::Awake() {
    for (auto& entry : AnswerButtons) {
        AnswerButton* button = entry.get();
        if (!button || !button->Button) continue;
        // The listener keeps a Ref and resolves it at click time; OnAnswerClicked returns at once
        // on null.
        engine::Ref<AnswerButton> bound(button);
        button->Button->onClick.AddListener(
            engine::Action<>::Bound(this, [this, bound] { OnAnswerClicked(bound.get()); }));
    }
    if (AnswerButton* speaker = Speaker.get(); speaker && speaker->Button) {
        engine::Ref<AnswerButton> bound(speaker);
        speaker->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] {
            // Read at click time, so this one listener follows the clip that DrawQuestion gives
            // the speaker for each question.
            if (bound) BlockInput(bound->VoiceClip ? bound->VoiceClip->length() : 0.f);
        }));
    }
    FindPromptLabel();
    if (engine::Animator* animator = ScreenAnimator.get()) animator->Play(CharacterAnimHelper::CharacterStateA);
    if (SceneUIHelper* helper = SceneUIHelper::Instance.get()) helper->BringToFront();
}

std::string ChoiceScreen::PictureName(const AnswerButton& button) {
    engine::Image* picture = button.Picture.get();
    return picture ? picture->gameObject()->name() : std::string();
}

// Clips and pictures are range-checked separately, so a question without a clip for this picture
// still shows the picture and leaves the button's earlier clip in place.
void ChoiceScreen::SetupChoice(size_t buttonIndex, size_t pictureIndex) {
    if (!Current || buttonIndex >= AnswerButtons.size()) return;
    AnswerButton* button = AnswerButtons[buttonIndex].get();
    if (!button) return;
    if (pictureIndex < Current->PictureClips.size()) button->VoiceClip = Current->PictureClips[pictureIndex];
    if (pictureIndex >= Current->Pictures.size()) return;
    const std::shared_ptr<engine::Sprite>& sprite = Current->Pictures[pictureIndex];
    if (engine::Image* picture = button->Picture.get()) {
        picture->sprite = sprite;
        // Both IsCorrect versions judge by this object name, so sprite names have to agree with
        // the question keys: a sprite named "ball" answers the letter "b" or the word "ball".
        if (sprite) picture->gameObject()->setName(sprite->name());
        // Has to follow the sprite assignment, because the size is taken from the sprite.
        picture->SetNativeSize();
    }
}

// Picks a question but leaves it in Questions, so it counts as open until answered. With none
// left, Current stays empty, which the hooks check for.
void ChoiceScreen::DrawQuestion() {
    currentIndex_.reset();
    Current.reset();
    if (Questions.empty()) return;
    // The upper bound is exclusive: 3 questions give an index of 0, 1 or 2.
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Questions.size())));
    currentIndex_ = index;
    // A copy, so the key and clips stay usable after OnAnswerClicked erases the entry.
    Current = Questions[index];
    // Draws 0 to 50 keep the order and 51 to 99 swap the pictures, so the order is kept 51 times
    // in 100.
    if (engine::Random::Range(0, 100) < KeepOrderBelow) {
        SetupChoice(0, 0);
        SetupChoice(1, 1);
    } else {
        SetupChoice(0, 1);
        SetupChoice(1, 0);
    }
    if (AnswerButton* speaker = Speaker.get()) speaker->VoiceClip = Current->Clip;
}

engine::Coroutine ChoiceScreen::QuestionRoutine() {
    // Runs while Current is still the previous question; ShowPrompt needs the new one and so comes
    // after the draw.
    BeforeQuestion();
    DrawQuestion();
    ShowPrompt();
    co_await engine::WaitForSeconds{1.f};
    if (engine::Animator* animator = ScreenAnimator.get()) animator->Play(CharacterAnimHelper::CharacterStateB);
    co_await engine::WaitForSeconds{AfterCharacterSeconds()};
    SpeakOnIntro();
    if (AnswerButton* speaker = Speaker.get()) speaker->PlayState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{1.f};
    for (auto& button : AnswerButtons) {
        if (!button) continue;
        // Reached 1 + 1.7 + 1 = 3.7 seconds into the routine on the letter screen, and after 1 +
        // 1.2 + 1 = 3.2 seconds on the word screen.
        button->SetInteractable(true);
        button->PlayState(ExerciseNames::ItemIntroState);
    }
    if (AfterButtonsSeconds() > 0.f) co_await engine::WaitForSeconds{AfterButtonsSeconds()};
    SpeakAfterButtons();
}

void ChoiceScreen::OnAnswerClicked(AnswerButton* button) {
    if (!button) return;
    BeforeJudging();
    if (IsCorrect(*button)) {
        // Outlasts NextRoutine's 3 + 0.5 + 4 = 7.5 seconds plus the 3.7 or 3.2 seconds before the
        // next answers come in.
        BlockInput(13.f);
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(EffectPrefab, button->transform()->position());
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
        button->MarkCorrect();
        // Erased before NextRoutine starts, so IsDone is already true while the last question's
        // feedback plays. The index is reset afterwards because later entries have moved down by
        // one.
        if (currentIndex_ && *currentIndex_ < Questions.size())
            Questions.erase(Questions.begin() + static_cast<std::ptrdiff_t>(*currentIndex_));
        currentIndex_.reset();
        Celebrate();
        StartCoroutine(NextRoutine());
        return;
    }
    if (ProgressIndicator* marks = ProgressIndicator::Instance.get()) marks->Advance();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
    button->MarkWrong();
    BlockInput(button->VoiceClip ? button->VoiceClip->length() : 0.f);
}

engine::Coroutine ChoiceScreen::NextRoutine() {
    co_await engine::WaitForSeconds{3.f};
    for (auto& button : AnswerButtons)
        if (button) button->PlayState(ExerciseNames::AfterAnswerState);
    if (AnswerButton* speaker = Speaker.get()) speaker->PlayState(ExerciseNames::AfterAnswerState);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Animator* animator = ScreenAnimator.get()) animator->Play(ScreenDoneState);
    if (FeedbackEffects* feedback = Feedback.get()) feedback->PlayAfter(3.5f);
    co_await engine::WaitForSeconds{4.f};
    if (Questions.empty()) {
        RaiseCompleted();
        co_return;
    }
    // Started as a coroutine of its own, not awaited, so this one ends here and the routines do
    // not nest deeper with each question.
    StartCoroutine(QuestionRoutine());
}

void LetterChoiceScreen::FindPromptLabel() {
    if (AnswerButton* speaker = Speaker.get()) LetterLabel = speaker->GetComponentInChildren<engine::Text>();
}

void LetterChoiceScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.1f, 2.f);
    if (CharacterAnimHelper* character = Character.get()) character->PlayStateB();
    StartCoroutine(QuestionRoutine());
    BlockInput(5.f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(4.f, false);
}

// Case counts: "ball" fits "b" but not "B", and a longer label such as "ba" fits nothing. The
// empty check is needed because an unnamed picture would otherwise equal an empty label.
bool LetterChoiceScreen::LetterMatches(std::string_view pictureName, std::string_view label) {
    return !pictureName.empty() && pictureName.substr(0, 1) == label;
}

bool LetterChoiceScreen::IsCorrect(const AnswerButton& button) const {
    // Judges against the text on the label, not Current->Key, so ShowPrompt must have run. The
    // string from PictureName lives until the call returns, which keeps the view valid.
    return LetterMatches(PictureName(button), LetterLabel ? std::string_view(LetterLabel->text()) : std::string_view());
}

void LetterChoiceScreen::ShowPrompt() {
    if (engine::Text* label = LetterLabel.get(); label && Current) label->setText(Current->Key);
}

void LetterChoiceScreen::SpeakOnIntro() {
    if (!Current) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(Current->Clip);
}

void LetterChoiceScreen::BeforeJudging() {
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->FlashHint();
}

void LetterChoiceScreen::Celebrate() {
    if (CharacterAnimHelper* character = Character.get()) character->Celebrate();
}

void WordChoiceScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.1f, 2.f);
    StartCoroutine(ForEachCharacter([](CharacterAnimHelper& c) { c.PlayStateB(); }));
    StartCoroutine(QuestionRoutine());
    BlockInput(5.f);
}

// The action is taken by value because the coroutine goes on after the caller's lambda is gone. A
// missing character still takes its 0.1 second turn.
engine::Coroutine WordChoiceScreen::ForEachCharacter(std::function<void(CharacterAnimHelper&)> action) {
    for (size_t i = 0; i < Characters.size(); ++i) {
        if (CharacterAnimHelper* character = Characters[i].get()) action(*character);
        co_await engine::WaitForSeconds{0.1f};
    }
}

bool WordChoiceScreen::IsCorrect(const AnswerButton& button) const {
    // The whole name must equal the word, case included; without a current question no picture is
    // right.
    return Current && PictureName(button) == Current->Key;
}

void WordChoiceScreen::BeforeQuestion() {
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(4.f, false);
}

void WordChoiceScreen::SpeakAfterButtons() {
    if (!Current) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(Current->Clip);
}

void WordChoiceScreen::Celebrate() {
    StartCoroutine(ForEachCharacter([](CharacterAnimHelper& c) { c.Celebrate(); }));
}

} // namespace lh
