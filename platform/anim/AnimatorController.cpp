/*
 * Builds a controller by appending parameters, layers, states and transitions to its public lists,
 * and looks states up by name. AddState makes sure a layer exists before it appends, and
 * AddTransition goes through FindState and falls back to AddState, so a graph can be written down
 * from its transitions alone. The state-info queries at the end compare hashes from
 * Animator::StringToHash, the function that also fills a parameter's nameHash.
 */
#include "platform/anim/AnimatorController.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : Object(std::move(name)) {}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    // Hashed before the move below, which leaves `name` unspecified.
    p.nameHash = Animator::StringToHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = layers.empty() ? 1.f : 0.f;
    layers.push_back(std::move(layer));
    return layers.back();
}

AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop, int layer) {
    // Guarantees that index 0 exists, so the fallback on the next line has a layer to land in.
    if (layers.empty()) AddLayer("Base Layer");
    if (layer < 0 || layer >= static_cast<int>(layers.size())) layer = 0;
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    layers[static_cast<size_t>(layer)].states.push_back(std::move(s));
    return layers[static_cast<size_t>(layer)].states.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to, int layer) {
    AnimatorState* s = FindState(layer, from);
    if (!s) s = &AddState(std::string(from), 1.f, false, layer);
    AnimatorStateTransition t;
    t.destinationState = std::move(to);
    s->transitions.push_back(std::move(t));
    return s->transitions.back();
}

AnimatorState* AnimatorController::FindState(int layer, std::string_view name) {
    // Casting const away is legal because this overload runs on a non-const controller.
    return const_cast<AnimatorState*>(std::as_const(*this).FindState(layer, name));
}

const AnimatorState* AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    // AddState accepts duplicate names, so the earliest one added wins here.
    for (const AnimatorState& s : layers[static_cast<size_t>(layer)].states)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

} // namespace engine
