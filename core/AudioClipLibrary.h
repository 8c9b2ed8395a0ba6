// The hub's clip table: which clip plays for which sound id, as configured, with a lookup built
// from it at start.
#pragma once

#include "core/SoundId.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/object/Resources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lh {

// One configured entry of the table.
struct AudioType {
    SoundId id = SoundId::HubMusic;
    std::shared_ptr<engine::AudioClip> clip;
};

class AudioClipLibrary : public engine::ScriptableObject {
public:
    explicit AudioClipLibrary(std::string name = "AudioClipLibrary") : ScriptableObject(std::move(name)) {}

    std::vector<AudioType> Entries;
    // Built from Entries; a later entry for an id replaces an earlier one.
    std::map<SoundId, engine::Ref<engine::AudioClip>> Lookup;

    void Build();
    // Null when the id has no clip, or its clip has been destroyed.
    engine::AudioClip* TryGetClip(SoundId id) const;
};

} // namespace lh
