// The hub's clip table.
#include "core/AudioClipLibrary.h"

namespace lh {

// Clearing first lets a repeated call rebuild the table from Entries without keeping ids that have
// since been removed.
void AudioClipLibrary::Build() {
    Lookup.clear();
    for (const AudioType& entry : Entries) Lookup[entry.id] = entry.clip.get();
}

engine::AudioClip* AudioClipLibrary::TryGetClip(SoundId id) const {
    auto it = Lookup.find(id);
    return it == Lookup.end() ? nullptr : it->second.get();
}

} // namespace lh
