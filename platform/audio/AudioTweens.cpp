/*
 * Makes a volume tween from a getter and a setter that reach the audio source through an untyped
 * pointer; a missing source gives a warning and an empty Tween.
 */
#include "platform/audio/AudioTweens.h"

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"

namespace engine {

Tween DOFade(AudioSource* source, float endValue, float duration) {
    if (!IsAlive(source)) {
        Debug::LogWarning("DOFade was called on a missing audio source; no tween was made");
        return Tween();
    }
    auto get = [](void* s) { return static_cast<AudioSource*>(s)->volume(); };
    auto set = [](void* s, float v) { static_cast<AudioSource*>(s)->setVolume(v); };
    return Tween::To(source, get, set, Mathf::Clamp01(endValue), duration).SetTarget(source);
}

} // namespace engine
