// The demonstrated match exercise.
#include "exercises/DemoMatchScreen.h"

#include "exercises/AnswerButton.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"

namespace lh {

// Opens a match exercise with a timed demonstration on the targets. DemoRoutine, handed over as
// the opening routine, awaits PlaySequence for each pass and then opens the targets for the
// learner. The steps are indices into Targets, so the order of that list decides what is shown.
void DemoMatchScreen::Start() {
    ExerciseScreen::Start();
    PlayPieceHighlights();
}

engine::Coroutine DemoMatchScreen::DemoRoutine() {
    BlockInput(DemoLockSeconds);
    co_await engine::WaitForSeconds{1.f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(DemoClip);
    co_await engine::WaitForSeconds{1.f};
    for (int pass = 0; pass < DemoPasses; ++pass) {
        co_await engine::WaitForSeconds{3.f};
        co_await PlaySequence(DemoSequence, DemoHolds);
        co_await engine::WaitForSeconds{0.5f};
    }
    // The holds add up to 12 seconds, so a full pass takes 3 + 12 + 0.5 = 15.5, and the targets,
    // closed since Awake, open after 2 + 2 × 15.5 = 33 seconds.
    SetTargetsInteractable(true);
    co_await engine::WaitForSeconds{4.f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.35f, 2.f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(2.f, false);
}

// Both arrays are taken by value, so the coroutine keeps its own copies across the waits.
template <std::size_t N>
engine::Coroutine DemoMatchScreen::PlaySequence(std::array<int32_t, N> sequence, std::array<float, N> holds) {
    for (std::size_t i = 0; i < N; ++i) {
        const int32_t index = sequence[i];
        WorldDragItem* target =
            index >= 0 && static_cast<std::size_t>(index) < Targets.size() ? Targets[index].get() : nullptr;
        if (!target) {
            engine::Debug::LogError(TargetOutOfRangeLog);
            // A skipped step also skips its hold, which shortens the pass.
            continue;
        }
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(DemoFxPrefab, target->transform()->position());
        target->PlayState(AnswerButton::PressTrigger);
        co_await engine::WaitForSeconds{holds[i]};
        // The target may have gone during the hold.
        if (WorldDragItem* still = index < static_cast<int32_t>(Targets.size()) ? Targets[index].get() : nullptr)
            still->PlayState(AnswerButton::ReleaseTrigger);
    }
}

template engine::Coroutine DemoMatchScreen::PlaySequence<12>(std::array<int32_t, 12>, std::array<float, 12>);

} // namespace lh
