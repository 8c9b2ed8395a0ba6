/*
 * Picks a clip at random and plays it as a one-shot.
 */
#include "creature_ai/demo/DemoSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

namespace lh::creatures {

void PlayRandomClip(engine::AudioSource* source, const DemoClips& clips) {
    if (clips.empty()) return;
    // The integer Range excludes its upper bound, so size() is not drawn.
    const auto& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(clips.size())))];
    if (clip && source) source->PlayOneShot(clip);
}

} // namespace lh::creatures
