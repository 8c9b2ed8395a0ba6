// The director's clock.
#include "platform/anim/PlayableDirector.h"

#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"

namespace engine {

PlayableDirector::~PlayableDirector() {
    // Covers a director destroyed while its hook is still registered.
    if (hookId_) FrameHooks::Remove(hookId_);
}

void PlayableDirector::Awake() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    ++playCount_;
    state_ = PlayState::Playing;
}

void PlayableDirector::Pause() { state_ = PlayState::Paused; }

void PlayableDirector::Stop() {
    state_ = PlayState::Paused;
    time = 0.0;
}

void PlayableDirector::OnEnable() {
    // A second hook would step the clock twice per frame and lose the first id.
    if (hookId_) return;
    Ref<PlayableDirector> self(this);
    hookId_ = FrameHooks::Add(FramePhase::BeforeLateUpdate, [self] {
        if (self) self->Step(Time::deltaTime());
    });
}

void PlayableDirector::OnDisable() {
    if (hookId_) FrameHooks::Remove(hookId_);
    hookId_ = 0;
}

void PlayableDirector::Step(double deltaTime) {
    if (state_ != PlayState::Playing) return;
    time += deltaTime;
    // With duration 2, a step from 1.99 to 2.01 counts one finish, and Stop rewinds to 0, dropping
    // the overshoot. A duration of 0 finishes on the first step.
    if (time >= duration) {
        ++finishCount_;
        Stop();
    }
}

} // namespace engine
