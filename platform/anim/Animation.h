// The legacy Animation component: named clip states played, cross-faded and stopped by name,
// each with its own speed; clips write their float members as they play, once a frame before
// LateUpdate. Headless a cross-fade does not blend: the state takes over at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/object/Component.h"

namespace engine {

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.f;
    float time = 0.f; // seconds into the clip
    bool enabled = false;
    float length() const { return clip ? clip->length : 0.f; }
};

class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip; // the default clip, played by Play() and automatically
    bool playAutomatically = true;       // the default clip starts when the component is first enabled

    ~Animation() override;

    // A state named `name` (the clip's name when empty) for the clip; an existing name is replaced.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Null for a name without a state.
    AnimationState* operator[](std::string_view name);

    // The default clip from its start; false without one.
    bool Play();
    // Stops the other states and plays this one from its start; false (a warning) for an unknown name.
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances the playing states by `deltaTime` (scaled by each state's speed) and writes their curves.
    void Step(float deltaTime);

private:
    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;
    void Sample(const AnimationState& state);

    std::vector<AnimationState> states_;
    int hookId_ = 0;
    bool autoPlayed_ = false;
};

} // namespace engine
