// One Animator parameter with its value, as a scene lists it for an AnimatorParameterSetter.
#pragma once

#include <cstdint>
#include <string>

#include "platform/anim/Animator.h"

namespace lh {

enum class AnimatorParameterKind : int32_t { Bool = 0, Float = 1, Int = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    bool boolValue = false;
    float floatValue = 0.f;
    int32_t intValue = 0;
    int32_t hash = 0; // the Animator hash of the name, once cached

    void CacheHash() { hash = engine::Animator::StringToHash(name); }
    // Throws std::out_of_range for a kind outside the four.
    void ApplyTo(engine::Animator& animator) const;
};

} // namespace lh
