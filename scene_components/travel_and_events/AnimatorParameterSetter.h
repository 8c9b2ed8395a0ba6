// Sets a list of Animator parameters and optionally plays a state, at once or after a delay; a
// target for scene events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "scene_components/travel_and_events/AnimatorParameter.h"

namespace lh {

class AnimatorParameterSetter : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoAnimatorError = "AnimatorParameterSetter has no animator";

    engine::Ref<engine::Animator> animator;
    bool playState = false;
    std::string stateName;
    bool applyParameters = false;
    std::vector<AnimatorParameter> parameters;
    int32_t stateHash = 0;
    // The delayed application in flight; a new ApplyAfter or an Apply cancels it.
    engine::CoroutineHandle pending;

    void Awake() override;
    // Without an animator, one error and nothing else; a parameter of an unknown kind throws
    // std::out_of_range and stops the walk.
    void Apply();
    // Scaled seconds.
    void ApplyAfter(float delay);

private:
    engine::Coroutine ApplyAfterRoutine(float delay);
    void CancelPending();
};

} // namespace lh
