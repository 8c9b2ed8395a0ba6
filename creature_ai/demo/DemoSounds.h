// The demonstration's sound pools: one random clip of a list, played once on a source.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace lh::creatures {

using DemoClips = std::vector<std::shared_ptr<engine::AudioClip>>;

// Draws an index only for a list with entries; a missing clip or source plays nothing.
void PlayRandomClip(engine::AudioSource* source, const DemoClips& clips);

} // namespace lh::creatures
