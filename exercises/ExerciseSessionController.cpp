// The result stage of an exercise scene.
#include "exercises/ExerciseSessionController.h"

#include "core/AddressablesService.h"
#include "core/SceneTransitionHub.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/PointsCounter.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/text/StringUtil.h"
#include "platform/tween/TweenShortcuts.h"

namespace lh {

// Takes a finished exercise from its result line to the booked outcome. OnExerciseCompleted marks
// a booking as due, shows the result and starts StarsRoutine, which turns the stars on in turn,
// starts an overlapping RevealRoutine for each and then an endless WiggleRoutine. Exit and Replay
// both pass through BeginEnd, whose flag lets one press through, and then call ReportProgress.
// Points and marks come from the shared ProgressIndicator, so both the shown text and the booking
// depend on it.
void ExerciseSessionController::Awake() {
    if (!Instance) Instance = this;
    // Hidden here so that StarsRoutine can bring them in one at a time.
    for (auto& star : Stars)
        if (star) star->SetActive(false);
    if (engine::Text* text = ResultText.get()) text->gameObject()->SetActive(false);
}

void ExerciseSessionController::OnDestroy() {
    // A second controller never took the slot, so its destruction must not empty it for the first.
    if (Instance.get() == this) Instance = nullptr;
}

void ExerciseSessionController::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* audio = Audio.get();
    // PlayOneShot lets the completion, star and reveal clips overlap on the one source.
    if (audio && clip) audio->PlayOneShot(clip);
}

void ExerciseSessionController::OnExerciseCompleted() {
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->FlashHint();
    // Set nowhere else, so leaving before completion books nothing.
    bookingDue_ = true;
    ShowResult();
    if (engine::Animator* animator = ResultAnimator.get()) animator->Play(ResultAnimState);
    if (engine::ParticleSystem* particles = CompletionParticles.get()) particles->Play();
    PlayClip(CompletionClip);
    StartCoroutine(StarsRoutine());
}

void ExerciseSessionController::ShowResult() {
    ProgressIndicator* indicator = ProgressIndicator::Instance.get();
    engine::Text* text = ResultText.get();
    if (!indicator || !text) return;
    text->gameObject()->SetActive(true);
    // Uses the same IsComplete test as ReportProgress; the two must stay in step, or the text
    // would promise points that are not booked.
    text->setText(indicator->IsComplete() ? std::string(ResultNoPointsText)
                                          : engine::StringUtil::Format(ResultPointsFormat, indicator->Points));
}

bool ExerciseSessionController::BeginEnd() {
    if (ended_) return false;
    // Nothing clears this flag, so one controller can be ended once, by either button.
    ended_ = true;
    SetEndButtonsInteractable(false);
    return true;
}

void ExerciseSessionController::Exit() {
    if (!BeginEnd()) return;
    SceneTransitionHub::ExitContentScene();
    ReportProgress();
}

void ExerciseSessionController::Replay() {
    if (!BeginEnd()) return;
    AddressablesService::ReloadScene();
    ReportProgress();
}

void ExerciseSessionController::ReportProgress() {
    if (!bookingDue_) {
        engine::Debug::Log(NothingToBookLog);
        return;
    }
    // Cleared before the position is looked up, so a booking that fails below is not tried again.
    bookingDue_ = false;
    CurriculumPosition* position = CurriculumIndex::PositionRecord();
    if (!position) {
        engine::Debug::LogWarning(NoPositionLog);
        return;
    }
    // Zeroed first so that a missing indicator leaves 0 here and not the marks of an earlier
    // exercise.
    position->LastExerciseMarks = 0;
    ProgressIndicator* indicator = ProgressIndicator::Instance.get();
    if (!indicator) return;
    // Points add to the running total: 40 held and 5 earned make 45. A complete indicator adds
    // none, but its marks are still recorded below.
    if (!indicator->IsComplete()) PointsCounter::SetPoints(PointsCounter::Points() + indicator->Points);
    position->LastExerciseMarks = indicator->Marks;
}

void ExerciseSessionController::PlayCelebration() {
    for (auto& particles : CelebrationParticles)
        if (particles) particles->Play();
    PlayClip(CelebrationClip);
}

void ExerciseSessionController::SetEndButtonsInteractable(bool value) {
    for (AnswerButton* button : {FirstButton.get(), SecondButton.get()})
        if (button) button->SetInteractable(value);
}

engine::Coroutine ExerciseSessionController::StarsRoutine() {
    co_await engine::WaitForSeconds{1.5f};
    // Indexed because the loop suspends in its body; a change to the public vector meanwhile would
    // invalidate iterators.
    for (size_t i = 0; i < Stars.size(); ++i) {
        engine::GameObject* star = Stars[i].get();
        if (!star) continue;
        star->SetActive(true);
        if (auto* particles = star->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
        PlayClip(StarClip);
        co_await engine::WaitForSeconds{0.5f};
        // Not awaited, so reveals overlap. Three stars appear at 1.5, 2.0 and 2.5 seconds, and
        // their reveals start at 2.0, 2.5 and 3.0.
        StartCoroutine(RevealRoutine(Stars[i]));
    }
    StartCoroutine(WiggleRoutine());
}

engine::Coroutine ExerciseSessionController::RevealRoutine(engine::Ref<engine::GameObject> star) {
    co_await engine::WaitForSeconds{2.f};
    // The star may be destroyed during a wait, so the handle is tested again after each one that
    // precedes its use.
    if (!star) co_return;
    engine::DOScale(star->transform(), 1.f, 0.2f);
    // Half of the 0.2-second scaling, so the effect and sound land while the star is still
    // growing.
    co_await engine::WaitForSeconds{0.1f};
    if (!star) co_return;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(RevealFxPrefab, star->transform()->position());
    PlayClip(RevealClip);
    SetEndButtonsInteractable(false);
    for (AnswerButton* button : {FirstButton.get(), SecondButton.get()})
        if (button) button->PlayState(ButtonRevealState);
    co_await engine::WaitForSeconds{2.f};
    // Once an end button was pressed the buttons stay locked.
    if (!ended_) SetEndButtonsInteractable(true);
    if (engine::ParticleSystem* particles = FinalParticles.get()) particles->Play();
}

engine::Coroutine ExerciseSessionController::WiggleRoutine() {
    co_await engine::WaitForSeconds{engine::Random::Range(3.f, 8.f)};
    while (true) {
        for (size_t i = 0; i < Stars.size(); ++i) {
            engine::GameObject* star = Stars[i].get();
            if (star) {
                // The callback runs 0.2 seconds later, so it holds a handle it can test instead of
                // a raw pointer.
                engine::Ref<engine::Transform> body = star->transform();
                engine::DORotate(body.get(), engine::Vector3(0.f, 0.f, -7.f), 0.2f).OnComplete([body] {
                    if (body) engine::DORotate(body.get(), engine::Vector3(0.f, 0.f, 0.f), 0.3f);
                });
            }
            // Outside the null test, so a missing star leaves a gap in the rhythm. The next star
            // tilts just as this one starts its 0.3-second return, which makes a wave.
            co_await engine::WaitForSeconds{0.2f};
        }
        co_await engine::WaitForSeconds{engine::Random::Range(3.f, 7.f)};
    }
}

} // namespace lh
