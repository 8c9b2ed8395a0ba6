// The animator's controller asset: parameters, and per layer the states with their lengths,
// transitions and animation events. Built by code, shared by every Animator that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

class AnimationClip;

// The engine's numbers.
enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash = 0; // filled by AddParameter
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source passes that normalized time
    // (in every loop of a looping state); without one it needs at least one condition.
    bool hasExitTime = false;
    float exitTime = 1.f;
    bool hasFixedDuration = true; // duration in seconds; otherwise normalized to the source state
    float duration = 0.f;
    float offset = 0.f; // normalized start time in the destination
};

struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float time, std::string functionName, float floatParameter = 0.f)
        : time(time), functionName(std::move(functionName)), floatParameter(floatParameter) {}

    float time = 0.f; // normalized time within one loop of the state; seconds in a clip's events
    std::string functionName;
    float floatParameter = 0.f;
    int intParameter = 0;
    std::string stringParameter;
    std::shared_ptr<Object> objectReferenceParameter;
};

struct AnimatorState {
    std::string name;
    float length = 1.f; // seconds of the clip at speed 1; an empty state (0) lasts one second
    bool loop = false;
    float speed = 1.f;
    std::string tag;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<AnimationEvent> events;
    // With a clip, the state plays for the clip's length, loops as the clip does and fires the
    // clip's events; `length`, `loop` and `events` above then go unread.
    std::shared_ptr<AnimationClip> motion;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    float defaultWeight = 0.f;
    // Checked before the current state's own transitions, from whatever state is playing.
    std::vector<AnimatorStateTransition> anyStateTransitions;
    // The animator step calls OnAnimatorIK(layer) on its object's IK receivers for this layer.
    bool iKPass = false;
};

class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string name = "Controller");

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Builders. The returned references stay valid until the next state or layer is added.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    // The first layer added is the base layer (weight 1).
    AnimatorControllerLayer& AddLayer(std::string name);
    // Adds to `layer`, creating the base layer "Base Layer" when there is none yet.
    // A layer out of range adds to layer 0.
    AnimatorState& AddState(std::string name, float length, bool loop = false, int layer = 0);
    // A transition between states of one layer; conditions are added to the returned record.
    // A missing source state is added (length 1, not looping); the destination is found by name when
    // the transition is taken, and an unknown one never fires.
    AnimatorStateTransition& AddTransition(std::string_view from, std::string to, int layer = 0);

    AnimatorState* FindState(int layer, std::string_view name);
    const AnimatorState* FindState(int layer, std::string_view name) const;
};

} // namespace engine
