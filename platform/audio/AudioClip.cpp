/*
 * Replaces unusable arguments during construction: channels below 1 become 1 and frequencies below
 * 1 become 44100, so, with length held at 0 or more, samples() multiplies no negative factor.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, int channels, int frequency)
    : Object(std::move(name)), length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.f ? lengthSeconds : 0.f),
      channels_(channels > 0 ? channels : 1), frequency_(frequency > 0 ? frequency : 44100) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, channels, frequency);
}

} // namespace engine
