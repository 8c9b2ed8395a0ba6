// The event-bus actions that each do one thing to a list of objects or one component: particles,
// legacy animations, audio sources, an Animator trigger, activation, materials, toggling, a
// UnityEvent. Empty elements of a list are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "scene_components/travel_and_events/EventIdAction.h"

namespace lh {

class ParticleBurstAction : public EventIdAction {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    int32_t emitCount = 0;
    void Execute() override;
};

// Plays each animation's default clip.
class AnimationPlayAction : public EventIdAction {
public:
    std::vector<engine::Ref<engine::Animation>> animations;
    void Execute() override;
};

class AudioPlayAction : public EventIdAction {
public:
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    void Execute() override;
};

class AnimatorTriggerActivator : public EventIdAction {
public:
    engine::Ref<engine::Animator> animator;
    std::string triggerName;
    void Execute() override;
    // Editor: the animator of this object.
    void Reset();
};

class ObjectActivator : public EventIdAction {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;
    bool activeState = true;
    void Execute() override;
};

// Increments the index, then shows materials[index mod count] on the renderer's own material;
// without materials or a renderer nothing happens.
class MaterialCycler : public EventIdAction {
public:
    engine::Ref<engine::Renderer> targetRenderer;
    std::vector<std::shared_ptr<engine::Material>> materials;
    int32_t materialIndex = 0;
    void Execute() override;
};

// Flips each target's own active flag.
class ActiveToggler : public EventIdAction {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;
    void Execute() override;
};

class UnityEventAction : public EventIdAction {
public:
    engine::UnityEvent<> onExecute;
    void Execute() override;
};

} // namespace lh
