// The paint-by-colour screen.
#include "exercises/PaintByColorScreen.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace lh {

// Drops whatever Regions held and refills it from the scene, whereas Swatches must be filled
// beforehand. Entries with no button are skipped when handlers are bound. The intro is started
// from here, without going through the base Start.
void PaintByColorScreen::Start() {
    Regions.clear();
    for (MatchPiece* region : engine::GameObject::FindObjectsOfType<MatchPiece>()) Regions.emplace_back(region);
    for (auto& entry : Swatches) {
        AnswerButton* swatch = entry.get();
        if (!swatch || !swatch->Button) continue;
        engine::Ref<AnswerButton> bound(swatch);
        swatch->Button->onClick.AddListener(
            engine::Action<>::Bound(this, [this, bound] { SelectSwatch(bound.get()); }));
    }
    for (auto& entry : Regions) {
        engine::Button* button = entry ? entry->Button.get() : nullptr;
        if (!button) continue;
        engine::Ref<engine::Button> bound(button);
        button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { PaintRegion(bound.get()); }));
        button->setInteractable(true);
    }
    StartCoroutine(IntroRoutine());
}

// The swatches begin to appear 1.5 s in without IntroEffects, or 2 + 3 + 1.5 = 6.5 s in with them.
engine::Coroutine PaintByColorScreen::IntroRoutine() {
    if (IntroEffects) {
        co_await engine::WaitForSeconds{2.f};
        if (FeedbackEffects* effects = IntroEffects.get()) effects->PlayAfter(3.f);
        co_await engine::WaitForSeconds{3.f};
    }
    if (engine::Animator* character = Character.get()) character->Play(PaintIntroState);
    co_await engine::WaitForSeconds{1.5f};
    co_await PlayIntroOf(&Swatches, 0.1f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) {
        hints->SelectHintTarget(1);
        hints->RestartAfter(10.f, true);
    }
}

void PaintByColorScreen::SelectSwatch(AnswerButton* swatch) { selection_.Select(swatch); }

// Does nothing until a swatch is selected. A painted region stays tappable, so a later tap
// recolours it with the swatch selected by then and replays the feedback.
void PaintByColorScreen::PaintRegion(engine::Button* button) {
    AnswerButton* swatch = selection_.Selected();
    if (!button || !swatch) return;
    if (engine::Image* image = button->image())
        if (engine::Image* colour = swatch->Picture.get()) image->color = colour->color;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, button->transform()->position());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->Suspend();
    MatchPiece* region = button->GetComponentInParent<MatchPiece>();
    // Painting a region again finds nothing to erase: with three regions, tapping the same one
    // twice leaves two.
    std::erase_if(Regions, [region](const engine::Ref<MatchPiece>& r) { return !r || r.get() == region; });
    // Regions stays empty after the last one, so without completing_ a further paint would start
    // CompleteRoutine again and raise completion twice.
    if (!Regions.empty() || completing_) return;
    // Regions is empty by now, so the pieces to lock have to be looked up in the scene again.
    for (MatchPiece* piece : engine::GameObject::FindObjectsOfType<MatchPiece>()) piece->SetInteractable(false);
    completing_ = true;
    StartCoroutine(CompleteRoutine());
}

// Completion comes 2 s after the last region is painted; the swatches are locked after the first
// 0.5 s.
engine::Coroutine PaintByColorScreen::CompleteRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    SetAllInteractable(Swatches, false);
    co_await engine::WaitForSeconds{1.5f};
    RaiseCompleted();
}

} // namespace lh
