// Legacy animation states on the frame clock.
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"

namespace engine {

Animation::~Animation() {
    if (hookId_) FrameHooks::Remove(hookId_);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) return;
    if (name.empty()) name = newClip->name();
    // Replacing a clip rewinds the state but keeps its speed and its enabled flag, so a playing
    // state goes on with the new clip from 0.
    if (AnimationState* existing = Find(name)) {
        existing->clip = std::move(newClip);
        existing->time = 0.f;
        return;
    }
    // Growing the vector can move the states, so a pointer obtained from operator[] must not be
    // kept across AddClip.
    states_.push_back(AnimationState{std::move(name), std::move(newClip)});
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

AnimationState* Animation::Find(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    if (!Find(clip->name())) AddClip(clip);
    return Play(clip->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = Find(name);
    if (!state) {
        Debug::LogWarning("The animation state " + std::string(name) + " could not be played because it was not found");
        return false;
    }
    for (auto& s : states_) s.enabled = false;
    state->enabled = true;
    state->time = 0.f;
    // Sampling here writes the values at time 0 at once instead of leaving the old ones until the
    // next Step.
    Sample(*state);
    return true;
}

void Animation::CrossFade(std::string_view name, float /*fadeLength*/) { Play(name); }

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0.f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->enabled = false;
        s->time = 0.f;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::OnEnable() {
    if (clip && !Find(clip->name())) AddClip(clip);
    if (hookId_ == 0) {
        Ref<Animation> self(this);
        hookId_ = FrameHooks::Add(FramePhase::BeforeLateUpdate, [self] {
            if (self) self->Step(Time::deltaTime());
        });
    }
    // autoPlayed_ limits the automatic start to the first enable that has a clip. Later enables
    // resume instead: OnDisable removes the hook but leaves the states' enabled flags and times as
    // they were.
    if (playAutomatically && clip && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void Animation::OnDisable() {
    if (hookId_) FrameHooks::Remove(hookId_);
    hookId_ = 0;
}

void Animation::Step(float deltaTime) {
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += deltaTime * s.speed;
        const float length = s.length();
        const bool loops = s.clip && s.clip->loop;
        // With length 1, a step from 0.95 by 0.1 reaches 1.05, is clamped to 1 and sampled, so the
        // curves end exactly on their last values. The test below 0 does the same at the start for
        // a negative speed.
        if (!loops && (s.time >= length || s.time < 0.f)) {
            s.time = std::clamp(s.time, 0.f, length);
            Sample(s);
            s.enabled = false; // a clip that does not loop stops at its end
            continue;
        }
        Sample(s);
    }
}

void Animation::Sample(const AnimationState& state) {
    if (!state.clip || state.clip->floatCurves.empty()) return;
    float t = state.time;
    const float length = state.length();
    // A looping state's time keeps growing and is wrapped here for reading only. floor also
    // handles reverse play: with length 1, -0.25 becomes 0.75.
    if (state.clip->loop && length > 0.f) t = t - std::floor(t / length) * length;
    for (const auto& fc : state.clip->floatCurves) {
        if (!fc.member) continue;
        if (float* target = fc.member(*gameObject())) *target = fc.curve.Evaluate(t);
    }
}

} // namespace engine
