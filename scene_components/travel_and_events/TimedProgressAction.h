// An event action that, once executed, runs a normalised timer with a wrap mode and hands the
// progress (0 to 1) to Apply every frame while the component is enabled.
#pragma once

#include <cstdint>

#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "scene_components/travel_and_events/CooldownAudioPlayer.h"
#include "scene_components/travel_and_events/EventIdAction.h"

namespace lh {

class CharacterPusher;

enum class TimedWrapMode : int32_t { Once = 0, PingPong = 1, Loop = 2 };

class TimedProgressAction : public EventIdAction {
public:
    TimedWrapMode wrapMode = TimedWrapMode::Once;
    float duration = 1.f; // seconds for `elapsed` to advance by 1; 0 or less: progress 1 at once
    engine::AnimationCurve curve;
    bool running = false;
    engine::Ref<CooldownAudioPlayer> startSound;
    engine::Ref<CooldownAudioPlayer> endSound; // when a Once run completes
    engine::Ref<engine::AudioSource> loopAudio;
    float elapsed = 0.f;
    float progress = 0.f;
    float direction = 1.f;
    engine::Ref<CharacterPusher> pusher; // the first in the children, found when it wakes

    void Awake() override;
    // Sets `running` and plays the sounds; neither resets the timer nor enables the component.
    void Execute() override;
    void PlayLoopAudio();
    void Update() override;
    virtual void Apply(float /*progress*/) {}

    // A Once run that completes disables the component, plays `endSound` and flips `direction`.
    void StepOnce();
    void StepPingPong();
    void StepLoop();
};

} // namespace lh
