// The persistent host of coroutines for code that has no component of its own (web requests,
// scene loads, delays); created once at application start and kept across scene loads.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string_view>

namespace lh {

class CoroutineRunner : public engine::MonoBehaviour {
public:
    static constexpr std::string_view CoroutineRunnerObjectName = "CoroutineRunner";
    static constexpr std::string_view RunnerMissingLog =
        "CoroutineRunner: no runner exists; the routine was not started.";
    static constexpr std::string_view RepeatNeedsActionLog = "CoroutineRunner.RunRepeating needs an action.";

    static inline engine::Ref<CoroutineRunner> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // Run by the start-up hook; a second call keeps the existing runner.
    static void Create();

    static engine::CoroutineHandle Run(engine::Coroutine routine);
    static void RunNextFrame(engine::Action<> action);
    // Scaled game time.
    static void RunAfterDelay(float seconds, engine::Action<> action);
    // At once, then after every interval of scaled time, until the runner's object is destroyed.
    static void RunRepeating(float seconds, engine::Action<> action);

    void OnDestroy() override;

private:
    static engine::Coroutine NextFrameRoutine(engine::Action<> action);
    static engine::Coroutine DelayRoutine(float seconds, engine::Action<> action);
    static engine::Coroutine RepeatRoutine(float seconds, engine::Action<> action);
};

} // namespace lh
