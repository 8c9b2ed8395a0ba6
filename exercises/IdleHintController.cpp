// The idle hint's state machine and its routines.
#include "exercises/IdleHintController.h"

#include "platform/input/Input.h"
#include "platform/runtime/Time.h"

namespace lh {

// Watches for idle time and plays a start cue, then an end cue once the learner presses. Update
// drives the states: armed waits for a release, counting runs up to IdleThreshold, and hinting
// waits for the press that leads back to armed. Other screens step in through RestartAfter and
// FlashHint, the latter retiring the controller by switching its object off. Cues sit on the
// target's first and last child.
HintCue* IdleHintController::CueOfChild(engine::GameObject* target, bool last) {
    if (!target) return nullptr;
    engine::Transform* t = target->transform();
    int count = t->childCount();
    if (count == 0) return nullptr;
    return t->GetChild(last ? count - 1 : 0)->gameObject()->GetComponent<HintCue>();
}

void IdleHintController::Awake() {
    Instance = this;
    CurrentTarget = Targets.empty() ? nullptr : Targets.front().get();
    StartCue = CueOfChild(CurrentTarget.get(), false);
}

void IdleHintController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void IdleHintController::TriggerStartCue() {
    // A cue missing from the scene plays nothing.
    if (HintCue* cue = StartCue.get()) cue->Trigger();
}

void IdleHintController::Update() {
    switch (State) {
    case StateArmed:
        IsHinting = false;
        // The press that ended a hint led here; its release starts the next count, unless the
        // timer is disabled.
        if (engine::Input::GetMouseButtonUp(0) && !TimerDisabled) State = StateCounting;
        break;
    case StateHinting:
        IsHinting = true;
        if (engine::Input::GetMouseButton(0)) {
            ShowHint();
            State = StateArmed;
        }
        break;
    case StateCounting:
        Elapsed += engine::Time::deltaTime();
        // Reset after adding, so a held button keeps the time at zero and the threshold out of
        // reach.
        if (engine::Input::GetMouseButton(0)) Elapsed = 0.f;
        if (Elapsed >= IdleThreshold) {
            TriggerStartCue();
            Elapsed = 0.f;
            State = StateHinting;
        }
        break;
    case StateSuspended: Elapsed = 0.f; break;
    default: break;
    }
}

void IdleHintController::SelectHintTarget(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Targets.size()) return;
    engine::GameObject* target = Targets[static_cast<size_t>(index)].get();
    if (target == CurrentTarget.get()) return;
    CurrentTarget = target;
    // A null entry is accepted and leaves no start cue. State and Elapsed carry on unchanged.
    StartCue = CueOfChild(target, false);
}

void IdleHintController::ShowHint() {
    // With three children this is index 2; a single child serves as both start and end cue.
    EndCue = CueOfChild(CurrentTarget.get(), true);
    if (HintCue* cue = EndCue.get()) cue->Trigger();
}

void IdleHintController::RestartAfter(float delay, bool skipCue) {
    // A finished controller (its object off) gives no more hints.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(RestartRoutine(delay, skipCue));
}

void IdleHintController::FlashHint() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(FinishRoutine());
}

void IdleHintController::CheckTimer() {
    if (Elapsed < IdleThreshold) return;
    TriggerStartCue();
    Elapsed = 0.f;
}

engine::Coroutine IdleHintController::RestartRoutine(float delay, bool skipCue) {
    // Ignores the delay and keeps the time already counted.
    if (skipCue) {
        State = StateCounting;
        co_return;
    }
    co_await engine::WaitForSeconds{delay};
    TriggerStartCue();
    Elapsed = 0.f;
    State = StateHinting;
}

engine::Coroutine IdleHintController::FinishRoutine() {
    // IsHinting is set in Update, so it follows a change of State by up to a frame.
    if (IsHinting) ShowHint();
    // Gives the end cue a second before the object goes off, which also turns later RestartAfter
    // and FlashHint calls into no-ops.
    co_await engine::WaitForSeconds{1.f};
    gameObject()->SetActive(false);
}

} // namespace lh
