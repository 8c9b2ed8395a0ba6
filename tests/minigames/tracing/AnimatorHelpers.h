// An Animator on an object whose controller has the given trigger and bool parameters, for the
// tracing tests that read what a component set on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/object/GameObject.h"

namespace lh::test {

inline engine::Animator* AnimatorWith(engine::GameObject* go, const std::vector<std::string>& triggers) {
    auto controller = std::make_shared<engine::AnimatorController>(go->name());
    for (const std::string& name : triggers)
        controller->AddParameter(name, engine::AnimatorControllerParameterType::Trigger);
    controller->AddState("Idle", 1.f, true);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    return animator;
}

} // namespace lh::test
