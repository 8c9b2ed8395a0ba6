// The colour paint screen.
#include "exercises/ColorPaintScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/math/Random.h"
#include "platform/ui/GraphicTweens.h"

namespace lh {

// Plays a loop of two taps. SelectAnswer remembers a colour and unlocks the target, PaintTarget
// puts that colour on the picture and starts AfterPaint, which raises completion or calls
// NextPicture. The target starts locked and each painting locks it again, so a colour has to be
// chosen first. Pictures holds only what is left to paint, and CurrentPicture is a copy that
// outlives its entry there.
void ColorPaintScreen::Awake() {
    if (AnswerButton* target = Target.get()) {
        if (target->Button)
            target->Button->onClick.AddListener(
                engine::Action<>::Bound(this, [this] { PaintTarget(selection_.Selected()); }));
        target->SetInteractable(false);
    }
    for (auto& entry : Answers) {
        AnswerButton* answer = entry.get();
        if (!answer || !answer->Button) continue;
        engine::Ref<AnswerButton> bound(answer);
        answer->Button->onClick.AddListener(
            engine::Action<>::Bound(this, [this, bound] { SelectAnswer(bound.get()); }));
    }
}

void ColorPaintScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.25f, 1.f);
    if (engine::GameObject* start = StartObject.get()) start->SetActive(true);
    StartCoroutine(IntroRoutine());
    // SpeakOnNext is still false here, so the first picture comes up silently and IntroRoutine
    // speaks its name once the answers and the target have appeared.
    NextPicture();
    BlockInput(3.f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(3.f, false);
}

engine::Coroutine ColorPaintScreen::IntroRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    co_await PlayIntroOf(&Answers, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    if (AnswerButton* target = Target.get()) target->PlayState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.1f};
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AnswerButton* target = Target.get()) sound->PlayOneShot(target->VoiceClip);
    SpeakOnNext = true;
}

void ColorPaintScreen::NextPicture() {
    AnswerButton* target = Target.get();
    if (Pictures.empty() || !target) return;
    // The index is kept so that PaintTarget can erase this same entry; Pictures must not change in
    // between.
    currentIndex_ = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Pictures.size())));
    CurrentPicture = Pictures[currentIndex_];
    // White is the neutral tint and takes off the colour that PaintTarget gave the previous
    // picture.
    if (engine::Image* picture = target->Picture.get()) picture->color = engine::Color{1, 1, 1, 1};
    target->VoiceClip = CurrentPicture.Voice;
    AnswerShuffler::SetSprite(target->Picture.get(), CurrentPicture.PictureSprite);
    AnswerShuffler::SetSprite(BackImage.get(), CurrentPicture.BackSprite);
    AnswerShuffler::SetSprite(OverlayImage.get(), CurrentPicture.OverlaySprite);
    // Undoes the lock that AfterPaint put on the answers.
    SetAllInteractable(Answers, true);
    if (!SpeakOnNext) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(target->VoiceClip);
    // The painting locked the target and its answer; with nothing selected there is nothing to release.
    if (AnswerButton* selected = selection_.Selected()) {
        SwatchSelection::SetHighlight(*selected, false);
        selected->SetInteractable(true);
        selection_.Clear();
    }
}

void ColorPaintScreen::SelectAnswer(AnswerButton* answer) {
    if (!answer) return;
    // Until the first painting, each selection moves the hint on to target 1; AfterPaint clears
    // the flag.
    if (FirstSelect)
        if (IdleHintController* hints = IdleHintController::Instance.get()) {
            hints->SelectHintTarget(1);
            hints->RestartAfter(1.f, false);
        }
    if (AnswerButton* target = Target.get()) target->SetInteractable(true);
    selection_.Select(answer);
}

void ColorPaintScreen::PaintTarget(AnswerButton* selected) {
    AnswerButton* target = Target.get();
    if (!selected || !target) return;
    // Locked until the next selection, so a second tap during the feedback paints nothing.
    target->SetInteractable(false);
    // Only the tint is copied; the picture keeps its own sprite.
    if (engine::Image* picture = target->Picture.get())
        if (engine::Image* colour = selected->Picture.get()) picture->color = colour->color;
    selected->MarkCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, selected->transform()->position());
    BlockInput(VoiceSeconds({selected->VoiceClip.get()}));
    if (engine::Animator* character = CharacterAnimator.get()) character->Play(CharacterAnimHelper::CelebrateState);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
    // Erased before the feedback starts, so IsDone is already true while the last picture's
    // feedback plays.
    if (currentIndex_ < Pictures.size()) Pictures.erase(Pictures.begin() + static_cast<std::ptrdiff_t>(currentIndex_));
    ++paintings_;
    StartCoroutine(AfterPaint());
}

engine::Coroutine ColorPaintScreen::AfterPaint() {
    if (FirstSelect) {
        if (IdleHintController* hints = IdleHintController::Instance.get()) hints->FlashHint();
        FirstSelect = false;
    }
    // Keeps a new selection from unlocking the target during the feedback. A painting then would
    // erase the wrong entry: with A, B, C and index 1, erasing B leaves C at index 1.
    SetAllInteractable(Answers, false);
    co_await engine::WaitForSeconds{2.f};
    if (engine::Image* overlay = OverlayImage.get()) engine::DOFade(overlay, 1.f, 1.f);
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AnswerButton* target = Target.get()) sound->PlayOneShot(target->VoiceClip);
    co_await engine::WaitForSeconds{2.f};
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(4.f);
    co_await engine::WaitForSeconds{4.f};
    // Reached 2 + 2 + 4 = 8 seconds after the painting.
    if (Pictures.empty()) {
        RaiseCompleted();
        co_return;
    }
    if (engine::Image* overlay = OverlayImage.get()) engine::DOFade(overlay, 0.f, 0.5f);
    // Matches the 0.5 second fade, so NextPicture swaps the sprites once the overlay is invisible.
    co_await engine::WaitForSeconds{0.5f};
    NextPicture();
}

} // namespace lh
