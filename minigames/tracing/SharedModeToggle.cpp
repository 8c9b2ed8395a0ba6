/*
 * Brings one instance's objects and transforms in line with the static IsOn, then raises the
 * matching event. Start must record every x before its first Apply: with the mode already on,
 * Apply moves the transforms to 0 and their own x would be lost. Events follow Apply, so listeners
 * find the new layout in place.
 */
#include "minigames/tracing/SharedModeToggle.h"

namespace lh {

void SharedModeToggle::Start() {
    if (!movedTransforms.empty()) rememberedX.assign(movedTransforms.size(), 0.f);
    for (size_t i = 0; i < movedTransforms.size(); ++i)
        if (engine::Transform* moved = movedTransforms[i].get()) rememberedX[i] = moved->position().x;
    Apply();
    RaiseModeEvent();
    startEvent.Invoke();
}

void SharedModeToggle::Toggle() {
    IsOn = !IsOn;
    Apply();
    RaiseModeEvent();
}

void SharedModeToggle::RaiseModeEvent() {
    if (IsOn) onEvent.Invoke();
    else offEvent.Invoke();
}

void SharedModeToggle::Apply() {
    for (const engine::Ref<engine::GameObject>& shown : shownWhenOn)
        if (engine::GameObject* go = shown.get()) go->SetActive(IsOn);
    // Runs second, so an object in both lists ends up active only while the mode is off.
    for (const engine::Ref<engine::GameObject>& shown : shownWhenOff)
        if (engine::GameObject* go = shown.get()) go->SetActive(!IsOn);
    ApplyPositions();
}

void SharedModeToggle::ApplyPositions() {
    for (size_t i = 0; i < movedTransforms.size(); ++i) {
        engine::Transform* moved = movedTransforms[i].get();
        if (!moved) continue;
        engine::Vector3 p = moved->position();
        // An x remembered by no Start (the list grew since) keeps the transform where it is.
        p.x = IsOn ? 0.f : (i < rememberedX.size() ? rememberedX[i] : p.x);
        moved->setPosition(p);
    }
}

} // namespace lh
