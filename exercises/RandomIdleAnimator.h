// Gives each of a group of characters its own random values of some float parameters, then starts
// one state on all of them, so a crowd does not move in step.
#pragma once

#include "exercises/RandomFloatParameter.h"
#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <string>
#include <vector>

namespace lh {

class RandomIdleAnimator : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Animator>> Animators;
    std::string StateName;
    int32_t Layer = 0;
    std::vector<RandomFloatParameter> Parameters;

    // Run at start, before the first frame draws the characters.
    void Start() override { Apply(); }
    // Draws parameter by parameter, and within each animator by animator.
    void Apply();
};

} // namespace lh
