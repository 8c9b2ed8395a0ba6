// A particle system on the scaled clock: it plays for its duration (or loops), emits at its rate
// and by Emit, lets particles live their lifetime, and records what it emitted. Headless there
// are no particle positions, only counts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Component.h"

namespace engine {

// The engine's numbers.
enum class ParticleSystemStopAction : int32_t { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.f;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
        float simulationSpeed = 1.f;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f; // particles per second while playing
    };

    MainModule main;
    EmissionModule emission;

    // With children: every particle system below this one too. Play resumes a paused system and
    // does nothing to a playing one.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    // Only a playing system pauses.
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles at once, playing or not, up to maxParticles.
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isEmitting() const { return isPlaying() && (main.loop || time_ < main.duration); }
    // Playing, or particles still alive. Takes the argument always: the bare IsAlive() stays the
    // object's own "not destroyed".
    using Object::IsAlive;
    bool IsAlive(bool withChildren) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Recorder: every particle emitted since the component was made, and each Emit call's count.
    int totalEmitted() const { return totalEmitted_; }
    const std::vector<int>& emitCalls() const { return emitCalls_; }
    int playCount() const { return playCount_; }
    // Raised (StopAction Callback) once the system has stopped and its last particle died.
    std::function<void(ParticleSystem&)> onStopped;

    // One simulation step (the frame loop calls it before LateUpdate while enabled, with the clock's
    // delta). Play on awake waits for the first step, so code that just added the system can still
    // turn it off; the stop action also runs in here.
    void Simulate(float deltaTime);

    // The clone of a live system copies its settings, not its particles or its playing state.
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    void Spawn(int count);
    void Finish();

    std::vector<float> particles_; // remaining life of each particle
    float time_ = 0.f;
    float emitCarry_ = 0.f;
    bool playing_ = false;
    bool paused_ = false;
    bool awakePlayPending_ = false;
    bool finishedReported_ = true;
    int totalEmitted_ = 0;
    int playCount_ = 0;
    std::vector<int> emitCalls_;
    int hookId_ = 0;
};

} // namespace engine
