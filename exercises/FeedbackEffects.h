// A feedback overlay shown for a given time with a sound and a show and hide animation, and two
// pairs of particle effects that scenes play together.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <string_view>

namespace lh {

class FeedbackEffects : public engine::MonoBehaviour {
public:
    static constexpr std::string_view FeedbackShowState = "FeedbackShow";
    static constexpr std::string_view FeedbackHideState = "FeedbackHide";
    // How long the hide animation runs before the overlay goes.
    static constexpr float HideSeconds = 0.3f;

    engine::Ref<engine::ParticleSystem> EffectA1;
    engine::Ref<engine::ParticleSystem> EffectB1;
    engine::Ref<engine::ParticleSystem> EffectA2;
    engine::Ref<engine::ParticleSystem> EffectB2;
    std::shared_ptr<engine::AudioClip> Clip;
    engine::Ref<engine::GameObject> Overlay;
    engine::Ref<engine::Animator> Animator;

    void Awake() override;

    // Runs may overlap; each hides the overlay at its own end, so the earliest end wins.
    void PlayAfter(float seconds);
    engine::Coroutine PlayRoutine(float seconds);
    void PlayPairA();
    void PlayPairB();
};

} // namespace lh
