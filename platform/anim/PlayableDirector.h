// Timeline playback as the system drives it: Play, Pause, Stop and the timeline's duration; the
// time advances on the scaled clock before LateUpdate and playback stops at the end.
#pragma once

#include <cstdint>

#include "platform/object/Component.h"

namespace engine {

enum class PlayState : int32_t { Paused = 0, Playing = 1 };

class PlayableDirector : public Behaviour {
public:
    double duration = 0.0; // seconds, the timeline asset's length
    double time = 0.0;
    bool playOnAwake = false;

    ~PlayableDirector() override;

    PlayState state() const { return state_; }
    // From the current time (the start after a Stop or the end).
    void Play();
    void Pause();
    // Back to the start, paused.
    void Stop();
    // Times each Play was called and each playback ran to its end.
    int playCount() const { return playCount_; }
    int finishCount() const { return finishCount_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Step(double deltaTime);

private:
    PlayState state_ = PlayState::Paused;
    int hookId_ = 0;
    int playCount_ = 0, finishCount_ = 0;
};

} // namespace engine
