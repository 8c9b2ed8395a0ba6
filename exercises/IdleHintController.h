// Watches the pointer and, after a stretch of idleness, plays a hint cue on the current target;
// the next press closes the hint and the wait starts again. Screens move, suspend, restart and
// finish it.
#pragma once

#include "exercises/HintCue.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <vector>

namespace lh {

class IdleHintController : public engine::MonoBehaviour {
public:
    static constexpr int32_t StateArmed = 0;
    static constexpr int32_t StateHinting = 1;
    static constexpr int32_t StateCounting = 2;
    static constexpr int32_t StateSuspended = 3;

    std::vector<engine::Ref<engine::GameObject>> Targets;
    float IdleThreshold = 10.f;
    // Set: a release does not start the idle count.
    bool TimerDisabled = false;
    engine::Ref<HintCue> StartCue;
    engine::Ref<HintCue> EndCue;
    engine::Ref<engine::GameObject> CurrentTarget;
    float Elapsed = 0.f;
    int32_t State = StateArmed;
    bool IsHinting = false;

    static inline engine::Ref<IdleHintController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SelectHintTarget(int index);
    void ShowHint();
    void Suspend() { State = StateSuspended; }
    // Each call runs its own routine; earlier ones go on.
    void RestartAfter(float delay, bool skipCue);
    void FlashHint();
    void CheckTimer();

    engine::Coroutine RestartRoutine(float delay, bool skipCue);
    engine::Coroutine FinishRoutine();

    // True when a controller exists and shows a hint.
    static bool Hinting() {
        IdleHintController* c = Instance.get();
        return c && c->IsHinting;
    }

private:
    void TriggerStartCue();
    static HintCue* CueOfChild(engine::GameObject* target, bool last);
};

} // namespace lh
