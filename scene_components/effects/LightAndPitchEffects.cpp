/*
 * Fades a light in a straight line to zero and shifts a sound's pitch once. The fade's slope comes
 * from the intensity that Start records, so Start must read the light before Update dims it.
 */
#include "scene_components/effects/LightAndPitchEffects.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

void LightFadeOut::Start() {
    if (auto* light = GetComponent<engine::Light>()) {
        lightSource = light;
        startIntensity = light->intensity;
        return;
    }
    engine::Debug::Log(std::string(NoLightLog) + gameObject()->name());
}

void LightFadeOut::Update() {
    engine::Light* light = GetComponent<engine::Light>();
    if (!light) return;
    // A zero duration fades at once rather than turning the intensity into NaN.
    if (fadeDuration > 0.f) light->intensity -= engine::Time::deltaTime() / fadeDuration * startIntensity;
    else light->intensity = 0.f;
    // After this the lookup at the top of Update finds no light and ends there.
    if (destroyLightWhenDark && light->intensity <= 0.f) Destroy(light);
}

void RandomPitch::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Debug::LogWarning(std::string(NoSourceLog) + gameObject()->name());
        return;
    }
    // A setting of 10 gives 0.1, so a pitch of 1 ends between 0.9 and 1.1.
    const float range = pitchVariancePercent / 100.f;
    source->setPitch(source->pitch() * (1.f + engine::Random::Range(-range, range)));
}

} // namespace lh
