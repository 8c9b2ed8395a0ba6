// The one-step actions.
#include "scene_components/travel_and_events/EventActions.h"
#include "platform/object/GameObject.h"

namespace lh {

// Each system emits the full emitCount; it is not shared among them.
void ParticleBurstAction::Execute() {
    for (auto& ps : particleSystems)
        if (ps) ps->Emit(emitCount);
}

void AnimationPlayAction::Execute() {
    for (auto& animation : animations)
        if (animation) animation->Play();
}

void AudioPlayAction::Execute() {
    for (auto& source : audioSources)
        if (source) source->Play();
}

void AnimatorTriggerActivator::Execute() {
    if (animator) animator->SetTrigger(triggerName);
}

void AnimatorTriggerActivator::Reset() { animator = GetComponent<engine::Animator>(); }

void ObjectActivator::Execute() {
    for (auto& target : targets)
        if (target) target->SetActive(activeState);
}

void MaterialCycler::Execute() {
    if (materials.empty() || !targetRenderer) return;
    // Advanced before use, so starting from 0 the first execution picks the second material when
    // there are several.
    ++materialIndex;
    const auto count = static_cast<int64_t>(materials.size());
    // The second modulo keeps a negative index in range: with 3 materials, -4 gives -1, then 2.
    const auto index = ((static_cast<int64_t>(materialIndex) % count) + count) % count;
    // An empty element leaves the renderer as it was, but the index has still moved on.
    if (const auto& material = materials[static_cast<size_t>(index)]) targetRenderer->setMaterial(material);
}

// Targets flip independently, so a mixed list stays mixed.
void ActiveToggler::Execute() {
    for (auto& target : targets)
        if (target) target->SetActive(!target->activeSelf());
}

void UnityEventAction::Execute() { onExecute.Invoke(); }

} // namespace lh
