// The scripted match exercise.
#include "exercises/ScriptedMatchScreen.h"

#include "exercises/AnswerButton.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"

#include <array>

namespace lh {

namespace {

// One step of a demonstration pass: a character released, one lit, then a wait.
struct DemoStep {
    // -1 here or in highlight means that this half of the step does nothing.
    int release;
    int highlight;
    // Seconds before the next step; at 0 the routine goes on without suspending.
    float wait;
};

// A step may do both halves at once: {0, 1, 1.f} releases character 0 and lights character 1
// together. The waits add up to 8.7 s, so the whole demonstration takes 1 + 1 + 2 × (3 + 8.7) + 2
// = 27.4 s. Changing a wait changes that sum, which DemoLockSeconds must still cover.
constexpr std::array<DemoStep, 10> DemoPass{{{-1, 0, 1.f},
                                             {0, 1, 1.f},
                                             {1, -1, 0.8f},
                                             {-1, 2, 1.f},
                                             {2, -1, 1.f},
                                             {-1, 3, 1.f},
                                             {3, -1, 1.f},
                                             {-1, 4, 0.9f},
                                             {4, 5, 1.f},
                                             {5, -1, 0.f}}};

} // namespace

void ScriptedMatchScreen::Awake() {
    ExerciseScreen::Awake();
    // The pieces stay off through the demonstration; this class does not turn them on again
    // itself, but sets IntroUnlocksPieces for the intro.
    SetPiecesInteractable(false);
}

// Gives null, with an error logged, for a negative index, one past the end or a character that is
// gone. Highlight and Release then skip their work, while the demonstration keeps its timing.
engine::Animator* ScriptedMatchScreen::DemoCharacter(int index) const {
    engine::Animator* character = index >= 0 && static_cast<size_t>(index) < DemoCharacters.size()
                                      ? DemoCharacters[static_cast<size_t>(index)].get()
                                      : nullptr;
    if (!character) engine::Debug::LogError(NoDemoCharacterLog);
    return character;
}

void ScriptedMatchScreen::Highlight(int index) {
    engine::Animator* character = DemoCharacter(index);
    if (!character) return;
    // The effect is optional: without a manager the character still plays its press state.
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(HighlightPrefab, character->transform()->position());
    character->Play(AnswerButton::PressTrigger);
}

void ScriptedMatchScreen::Release(int index) {
    if (engine::Animator* character = DemoCharacter(index)) character->Play(AnswerButton::ReleaseTrigger);
}

engine::Coroutine ScriptedMatchScreen::DemoRoutine() {
    // One lock taken before the first wait covers both passes, as nothing later in this routine
    // renews it.
    BlockInput(DemoLockSeconds);
    co_await engine::WaitForSeconds{1.f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(IntroClip);
    co_await engine::WaitForSeconds{1.f};
    for (int pass = 0; pass < DemoPasses; ++pass) {
        co_await engine::WaitForSeconds{3.f};
        for (const DemoStep& step : DemoPass) {
            // Release comes first, so a step that names two characters hands the light from one to
            // the other.
            if (step.release >= 0) Release(step.release);
            if (step.highlight >= 0) Highlight(step.highlight);
            if (step.wait > 0.f) co_await engine::WaitForSeconds{step.wait};
        }
    }
    co_await engine::WaitForSeconds{2.f};
    // Started as its own coroutine and not awaited, so this routine ends here, with about 3.6 s of
    // the 31 s lock left for the start of the intro.
    StartCoroutine(IntroRoutine());
}

engine::Coroutine ScriptedMatchScreen::IntroPrelude() {
    if (engine::GameObject* presenter = Presenter.get())
        if (auto* animator = presenter->GetComponent<engine::Animator>()) animator->Play(ExerciseNames::ItemIntroState);
    // Waited even without a presenter, so the items' intro starts at the same time in both cases.
    co_await engine::WaitForSeconds{1.f};
}

void ScriptedMatchScreen::Celebrate() {
    if (engine::Animator* animator = ScreenAnimator.get()) animator->Play(CharacterAnimHelper::CelebrateState);
}

void ScriptedMatchScreen::AnnounceCompletion() {
    // The level is a fraction of the hub's music level: with the hub at 0.5, the fade aims at 0.7
    // × 0.5 = 0.35.
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(EndMusicLevel, EndMusicFadeSeconds);
    ExerciseScreen::AnnounceCompletion();
}

} // namespace lh
