// The swatch paint screen.
#include "exercises/SwatchPaintScreen.h"

#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"

#include <algorithm>

namespace lh {

SwatchPaintScreen::SwatchPaintScreen() {
    Config.MusicLevel = 0.35f;
    Config.MusicFadeSeconds = 1.f;
    Config.HintRestartDelay = 4.f;
}

// Handlers keep a Ref and resolve it at the tap, so PaintRegion and SelectSwatch must both cope
// with a null argument, and do.
void SwatchPaintScreen::Awake() {
    for (auto& entry : Regions) {
        AnswerButton* region = entry.get();
        if (!region || !region->Button) continue;
        engine::Ref<AnswerButton> bound(region);
        region->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { PaintRegion(bound.get()); }));
        // Regions start locked and SelectSwatch opens them, so the learner's first useful tap is
        // on a swatch.
        region->SetInteractable(false);
    }
    for (auto& entry : Swatches) {
        AnswerButton* swatch = entry.get();
        if (!swatch || !swatch->Button) continue;
        engine::Ref<AnswerButton> bound(swatch);
        swatch->Button->onClick.AddListener(
            engine::Action<>::Bound(this, [this, bound] { SelectSwatch(bound.get()); }));
    }
}

void SwatchPaintScreen::BeforeOpening() {
    if (engine::GameObject* start = StartObject.get()) start->SetActive(true);
}

engine::Coroutine SwatchPaintScreen::IntroRoutine() {
    // The input lock and the hint restart follow the intro's start, as the base runs them after it.
    BlockInput(3.f);
    co_await engine::WaitForSeconds{0.5f};
    co_await PlayIntroOf(&Swatches, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    co_await PlayIntroOf(&Regions, 0.1f);
}

// Painted regions have already left Regions, so opening the whole list here does not reopen them.
// It runs again on each choice, which lets the learner change colour between regions.
void SwatchPaintScreen::SelectSwatch(AnswerButton* swatch) {
    if (!swatch) return;
    if (IdleHintController* hints = IdleHintController::Instance.get()) {
        hints->SelectHintTarget(1);
        hints->RestartAfter(1.f, false);
    }
    SetAllInteractable(Regions, true);
    selection_.Select(swatch);
}

// The swatch stays selected afterwards, so one choice can paint several regions in a row. The
// picture takes a copy of the colour, and choosing another swatch later leaves painted regions as
// they are.
void SwatchPaintScreen::PaintRegion(AnswerButton* region) {
    AnswerButton* swatch = selection_.Selected();
    // A region is open only once a swatch is chosen; a tap without one paints nothing.
    if (!region || !swatch) return;
    if (engine::Image* picture = region->Picture.get())
        if (engine::Image* colour = swatch->Picture.get()) picture->color = colour->color;
    region->MarkCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, region->transform()->position());
    BlockInput(VoiceSeconds({region->VoiceClip.get()}));
    if (engine::Animator* character = CharacterAnimator.get()) character->Play(CharacterAnimHelper::CelebrateState);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    // Null entries go together with the painted region, since a region that no longer exists could
    // never be tapped and would keep the list from emptying. With one live and one null entry
    // left, painting the live one ends the screen.
    std::erase_if(Regions, [region](const engine::Ref<AnswerButton>& r) { return !r || r.get() == region; });
    if (!Regions.empty() || completing_) return;
    // Set before the coroutine starts, so completion is raised through one CompleteRoutine even if
    // PaintRegion is called again during its wait.
    completing_ = true;
    StartCoroutine(CompleteRoutine());
}

// Swatches lock first, so no new choice restarts the hints while the 2.5 seconds for the last
// celebration run out.
engine::Coroutine SwatchPaintScreen::CompleteRoutine() {
    SetAllInteractable(Swatches, false);
    co_await engine::WaitForSeconds{2.5f};
    RaiseCompleted();
}

} // namespace lh
