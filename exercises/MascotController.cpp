// The mascot's operations and routines.
#include "exercises/MascotController.h"

#include "exercises/ExerciseNames.h"
#include "exercises/IdleHintController.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Time.h"

namespace lh {

// Moves and animates the mascot and triggers a hint cue at the end of each action. The operations
// build a coroutine and pass it to Run, so a new action replaces the one in progress. The routines
// share a pattern of waiting, acting, holding and then giving the line, and they ask
// IdleHintController whether a hint is still showing before they do so. Cues and targets are held
// as references across the waits, so one that disappears is noticed when it is needed.
void MascotController::Awake() {
    Instance = this;
    Animator = GetComponent<engine::Animator>();
}

void MascotController::OnDestroy() {
    // Waking overwrites Instance, so a later mascot may own it by now; only its current holder may
    // clear it.
    if (Instance.get() == this) Instance = nullptr;
}

void MascotController::PlayAnimatorState(std::string_view state) const {
    if (engine::Animator* animator = Animator.get()) animator->Play(state);
}

void MascotController::GiveLine(const engine::Ref<HintCue>& line) {
    if (HintCue* cue = line.get()) cue->Trigger();
}

void MascotController::Run(engine::Coroutine routine) {
    // Stopping comes first, since afterwards it would also end the new routine. A routine stopped
    // here never gives its line.
    StopAllCoroutines();
    StartCoroutine(std::move(routine));
}

void MascotController::PlayStateA(float delay, float hold, HintCue* line) {
    Run(StateRoutine(std::string(MascotStateA), delay, hold, line));
}

void MascotController::PlayStateB(float delay, float hold, HintCue* line) {
    Run(StateRoutine(std::string(MascotStateB), delay, hold, line));
}

void MascotController::PlayLine(float delay, float hold, HintCue* line) { Run(LineRoutine(delay, hold, line)); }

void MascotController::PlayIntroLine(float delay, float hold, HintCue* line) {
    Run(IntroLineRoutine(delay, hold, line));
}

void MascotController::TriggerLine(HintCue* line) { Run(TriggerRoutine(line)); }

void MascotController::WalkTo(engine::Transform* target, float speed, float hold, HintCue* line) {
    Run(WalkRoutine(target, speed, hold, line));
}

void MascotController::JumpTo(engine::Transform* target, float delay, float hold, HintCue* line) {
    Run(JumpRoutine(target, delay, hold, line));
}

// The state name is taken as a string by value, so the text lives in the coroutine across the
// delay.
engine::Coroutine MascotController::StateRoutine(std::string state, float delay, float hold,
                                                 engine::Ref<HintCue> line) {
    co_await engine::WaitForSeconds{delay};
    // The hint is checked once, after the delay. With a delay of 1 and a hold of 2 seconds, a hint
    // closed at 0.5 cancels everything, while one closed at 2 still gets its line. LineRoutine
    // behaves the same way.
    if (!IdleHintController::Hinting()) co_return;
    PlayAnimatorState(state);
    co_await engine::WaitForSeconds{hold};
    GiveLine(line);
}

engine::Coroutine MascotController::LineRoutine(float delay, float hold, engine::Ref<HintCue> line) {
    co_await engine::WaitForSeconds{delay};
    if (!IdleHintController::Hinting()) co_return;
    PlayAnimatorState(MascotLineState);
    co_await engine::WaitForSeconds{hold};
    GiveLine(line);
}

engine::Coroutine MascotController::IntroLineRoutine(float delay, float hold, engine::Ref<HintCue> line) {
    co_await engine::WaitForSeconds{delay};
    PlayAnimatorState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{hold};
    // The check guards only the line; the intro state has already played whether or not a hint is
    // showing.
    if (IdleHintController::Hinting()) GiveLine(line);
}

engine::Coroutine MascotController::TriggerRoutine(engine::Ref<HintCue> line) {
    if (engine::Animator* animator = Animator.get()) animator->SetTrigger(MascotTrigger);
    co_await engine::WaitForSeconds{TriggerLineWait};
    if (IdleHintController::Hinting()) GiveLine(line);
}

// The goal is read again each frame, so a moving target is followed. Speed is in units per second
// and must be positive for the mascot to arrive.
engine::Coroutine MascotController::WalkRoutine(engine::Ref<engine::Transform> target, float speed, float hold,
                                                engine::Ref<HintCue> line) {
    while (true) {
        // A target that is gone ends the walk where the mascot stands.
        engine::Transform* goal = target.get();
        if (!goal) co_return;
        engine::Vector3 here = transform()->position();
        if (here == goal->position()) break;
        // MoveTowards does not overshoot, which is why the comparisons with the goal can succeed:
        // at speed 2 and a frame of 0.1 seconds the step is 0.2, and a remaining 0.15 ends on the
        // goal.
        transform()->setPosition(
            engine::Vector3::MoveTowards(here, goal->position(), speed * engine::Time::deltaTime()));
        // Testing again after the move starts the hold in the frame of arrival instead of one
        // frame later.
        if (transform()->position() == goal->position()) break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{hold};
    if (IdleHintController::Hinting()) GiveLine(line);
}

engine::Coroutine MascotController::JumpRoutine(engine::Ref<engine::Transform> target, float delay, float hold,
                                                engine::Ref<HintCue> line) {
    co_await engine::WaitForSeconds{delay};
    // A missing target skips only the move; the hold and the line still follow, unlike in
    // WalkRoutine.
    if (engine::Transform* goal = target.get()) transform()->setPosition(goal->position());
    co_await engine::WaitForSeconds{hold};
    if (IdleHintController::Hinting()) GiveLine(line);
}

} // namespace lh
