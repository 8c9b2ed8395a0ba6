// A light that fades out and then removes itself, and a sound whose pitch is varied once at start.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/render/Light.h"

namespace lh {

class LightFadeOut : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoLightLog = "LightFadeOut: no light to fade on ";

    float fadeDuration = 0.2f;        // seconds from the start intensity to 0
    bool destroyLightWhenDark = true; // the Light component goes; the object stays
    engine::Ref<engine::Light> lightSource;
    float startIntensity = 0.f;

    void Start() override;
    void Update() override;
};

class RandomPitch : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoSourceLog = "RandomPitch: no audio source on ";

    float pitchVariancePercent = 10.f; // the pitch ends within this many percent of its value

    void Start() override;
};

} // namespace lh
