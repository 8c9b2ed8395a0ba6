// The guide character of an exercise scene: it plays a state, walks or jumps to a place and then
// hands over to a line, most of the time only while the idle hint is showing. Each operation
// replaces what the mascot was doing.
#pragma once

#include "exercises/HintCue.h"
#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string>
#include <string_view>

namespace lh {

class MascotController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MascotStateA = "MascotA";
    static constexpr std::string_view MascotStateB = "MascotB";
    static constexpr std::string_view MascotLineState = "MascotLine";
    static constexpr std::string_view MascotTrigger = "MascotCue";
    static constexpr float TriggerLineWait = 0.7f;

    engine::Ref<engine::Animator> Animator;

    static inline engine::Ref<MascotController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override;

    void PlayStateA(float delay, float hold, HintCue* line);
    void PlayStateB(float delay, float hold, HintCue* line);
    void PlayLine(float delay, float hold, HintCue* line);
    void PlayIntroLine(float delay, float hold, HintCue* line);
    void TriggerLine(HintCue* line);
    void WalkTo(engine::Transform* target, float speed, float hold, HintCue* line);
    void JumpTo(engine::Transform* target, float delay, float hold, HintCue* line);
    void Run(engine::Coroutine routine);

    // The routines, to be run through Run or scheduled by a caller.
    engine::Coroutine StateRoutine(std::string state, float delay, float hold, engine::Ref<HintCue> line);
    engine::Coroutine LineRoutine(float delay, float hold, engine::Ref<HintCue> line);
    engine::Coroutine IntroLineRoutine(float delay, float hold, engine::Ref<HintCue> line);
    engine::Coroutine TriggerRoutine(engine::Ref<HintCue> line);
    engine::Coroutine WalkRoutine(engine::Ref<engine::Transform> target, float speed, float hold,
                                  engine::Ref<HintCue> line);
    engine::Coroutine JumpRoutine(engine::Ref<engine::Transform> target, float delay, float hold,
                                  engine::Ref<HintCue> line);

private:
    void PlayAnimatorState(std::string_view state) const;
    // A line that is missing (never set, or gone) is skipped.
    static void GiveLine(const engine::Ref<HintCue>& line);
};

} // namespace lh
