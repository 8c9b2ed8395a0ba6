/*
 * Steps a particle system as a list of remaining lifetimes, driven by a frame hook that exists
 * while the component is enabled. Play, Stop, Pause and Emit only change flags and the list;
 * ageing, timed emission and the stop action happen in Simulate. The finishedReported_ flag links
 * the two sides: starting, stopping or emitting clears it, and the first step that finds the
 * system stopped and empty sets it and runs the stop action once.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    if (hookId_) FrameHooks::Remove(hookId_);
}

void ParticleSystem::OnEnable() {
    // Play on awake waits for the first step, so that code that adds the component can still
    // switch it off.
    awakePlayPending_ = true;
    // A hook id of 0 means none is registered, so enabling twice does not step the system twice
    // per frame. The clock is chosen inside the hook, so a change of useUnscaledTime takes effect
    // at the next step.
    if (hookId_ == 0) {
        Ref<ParticleSystem> self(this);
        hookId_ = FrameHooks::Add(
            FramePhase::BeforeLateUpdate,
            [self] {
                if (!self) return;
                self->Simulate(self->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
            },
            100);
    }
}

void ParticleSystem::OnDisable() {
    if (hookId_) FrameHooks::Remove(hookId_);
    hookId_ = 0;
}

namespace {
template <class F> void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F f) {
    if (!withChildren || !self.gameObject()) {
        f(self);
        return;
    }
    for (ParticleSystem* ps : self.gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}
} // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        // Without this, a Play followed by a Pause before the first step would be undone by the
        // pending play on awake.
        ps.awakePlayPending_ = false;
        // Resuming returns early, so the time, the emission carry and the play count go on from
        // where they were.
        if (ps.paused_) {
            ps.paused_ = false;
            return;
        }
        if (ps.playing_) return;
        ps.playing_ = true;
        ps.finishedReported_ = false;
        ps.time_ = 0.f;
        ps.emitCarry_ = 0.f;
        ++ps.playCount_;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForSelfAndChildren(*this, withChildren, [stopBehavior](ParticleSystem& ps) {
        ps.awakePlayPending_ = false;
        bool wasRunning = ps.playing_ || ps.paused_;
        ps.playing_ = false;
        ps.paused_ = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
        // Stopping an already stopped system leaves the flag alone, so its stop action does not
        // run a second time.
        if (wasRunning) ps.finishedReported_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren || !gameObject()) return false;
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps != this && ps->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::Spawn(int count) {
    // maxParticles may have been lowered below the live count; the clamp then gives no room
    // instead of a negative insert count. With a limit of 1000 and 995 alive, a request for 20
    // adds 5 and the rest is lost, not queued.
    int room = std::max(0, main.maxParticles - particleCount());
    int n = std::min(count, room);
    particles_.insert(particles_.end(), static_cast<size_t>(n), main.startLifetime);
    totalEmitted_ += n;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Records the count asked for, even when the limit lets fewer particles in.
    emitCalls_.push_back(count);
    Spawn(count);
    finishedReported_ = false;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (awakePlayPending_) {
        awakePlayPending_ = false;
        if (main.playOnAwake) Play(false);
    }
    if (paused_) return;
    const float dt = deltaTime * main.simulationSpeed;
    // Ageing comes before emission, so particles born in this step keep their full lifetime until
    // the next one.
    for (float& life : particles_) life -= dt;
    std::erase_if(particles_, [](float life) { return life <= 0.f; });

    if (playing_) {
        const float before = time_;
        time_ += dt;
        // A one-shot system emits only for the part of the step inside its duration: with a
        // duration of 5, a step from 4.75 to 5.25 emits for 0.25 seconds.
        const float emitUntil = main.loop ? time_ : std::min(time_, main.duration);
        if (emission.enabled && emission.rateOverTime > 0.f && emitUntil > before) {
            // The carry keeps fractions of a particle between steps: at 10 per second and steps of
            // 0.25, the first gives 2.5, so 2 spawn and 0.5 stays; the next reaches 3 and spawns
            // 3.
            emitCarry_ += (emitUntil - before) * emission.rateOverTime;
            int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= static_cast<float>(n);
            Spawn(n);
        }
        // A one-shot system stops once its duration has run and its particles are gone.
        if (!main.loop && time_ >= main.duration && particles_.empty()) playing_ = false;
    }
    if (!playing_ && particles_.empty() && !finishedReported_) Finish();
}

void ParticleSystem::Finish() {
    // Set before the action runs, so that a callback that calls Play or Emit can clear it again
    // and have the next ending reported.
    finishedReported_ = true;
    switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable:
        if (gameObject()) gameObject()->SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        if (gameObject()) Object::Destroy(gameObject());
        break;
    case ParticleSystemStopAction::Callback:
        if (onStopped) onStopped(*this);
        break;
    }
}

} // namespace engine
