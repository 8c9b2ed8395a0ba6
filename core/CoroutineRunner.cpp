/*
 * Runs coroutines on one persistent component for static callers. Create has to come first; the
 * timed helpers wrap their action in a small coroutine and hand it to Run, the one place that
 * looks up the runner.
 */
#include "core/CoroutineRunner.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void CoroutineRunner::Create() {
    if (Instance) return;
    auto* go = engine::GameObject::Create(std::string(CoroutineRunnerObjectName));
    Instance = go->AddComponent<CoroutineRunner>();
    engine::Object::DontDestroyOnLoad(go);
}

void CoroutineRunner::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

engine::CoroutineHandle CoroutineRunner::Run(engine::Coroutine routine) {
    CoroutineRunner* runner = Instance.get();
    if (!runner) {
        // Start-up creates the runner before anything asks; reaching here is a wiring fault, not a crash.
        engine::Debug::LogError(RunnerMissingLog);
        // The caller gets an empty handle and the routine's action is not run.
        return {};
    }
    return runner->StartCoroutine(std::move(routine));
}

void CoroutineRunner::RunNextFrame(engine::Action<> action) { Run(NextFrameRoutine(std::move(action))); }

void CoroutineRunner::RunAfterDelay(float seconds, engine::Action<> action) {
    Run(DelayRoutine(seconds, std::move(action)));
}

void CoroutineRunner::RunRepeating(float seconds, engine::Action<> action) {
    // Checked before starting because RepeatRoutine calls its action unguarded; the one-shot
    // routines test theirs after the wait.
    if (!action) {
        engine::Debug::LogError(RepeatNeedsActionLog);
        return;
    }
    Run(RepeatRoutine(seconds, std::move(action)));
}

// The action is taken by value so that the coroutine's frame owns it across the wait, after the
// caller has returned.
engine::Coroutine CoroutineRunner::NextFrameRoutine(engine::Action<> action) {
    co_await engine::NextFrame{};
    if (action) action();
}

engine::Coroutine CoroutineRunner::DelayRoutine(float seconds, engine::Action<> action) {
    co_await engine::WaitForSeconds{seconds};
    if (action) action();
}

engine::Coroutine CoroutineRunner::RepeatRoutine(float seconds, engine::Action<> action) {
    for (;;) {
        // The call precedes the wait: with 5 seconds, the runs fall at about 0, 5 and 10.
        action();
        co_await engine::WaitForSeconds{seconds};
    }
}

} // namespace lh
