// An animation clip asset: its length, whether it loops, and the events it fires by function name.
// An Animator state whose motion is a clip plays for the clip's length and fires the clip's events.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimatorController.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = "New Animation", float length = 1.f, bool loop = false)
        : Object(std::move(name)), length(length), loop(loop) {}

    float length = 1.f; // seconds at speed 1; 0 plays as one second, as an empty state does
    bool loop = false;
    // Event times are in seconds into the clip, as the engine's clip events are.
    std::vector<AnimationEvent> events;

    // A float member the clip writes as a legacy Animation plays it: the curve, sampled at the
    // clip's time, goes to the float that `member` finds on the animated object (none: skipped).
    struct FloatCurve {
        AnimationCurve curve;
        std::function<float*(GameObject& animated)> member;
    };
    std::vector<FloatCurve> floatCurves;

    void AddEvent(AnimationEvent e) { events.push_back(std::move(e)); }
    void SetCurve(AnimationCurve curve, std::function<float*(GameObject& animated)> member) {
        floatCurves.push_back(FloatCurve{std::move(curve), std::move(member)});
    }
    // True when some event of the clip calls `functionName`.
    bool HasEvent(std::string_view functionName) const {
        for (const AnimationEvent& e : events)
            if (e.functionName == functionName) return true;
        return false;
    }
};

} // namespace engine
