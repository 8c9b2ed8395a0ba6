// Tween shortcuts of audio sources.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

namespace engine {

// Fades the volume to `endValue` (clamped to 0..1) with the default ease; dies with the source.
Tween DOFade(AudioSource* source, float endValue, float duration);

} // namespace engine
