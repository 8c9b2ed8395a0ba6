// A hub audio manager whose clip for each listed sound id is named "sound <id>", and the names of
// the clips played since, in order: what the hub's sound calls did.
#pragma once

#include "core/AudioClipLibrary.h"
#include "core/AudioManager.h"
#include "core/AudioSourcePool.h"
#include "core/PooledAudioSource.h"
#include "core/SoundId.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Prefab.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lh::test {

// Builds a working audio manager with a source pool and a library of made-up clips, so that
// SoundsPlayed can tell from the engine's play log which sounds were asked for. The log is shared
// by the whole engine and cleared here, so call this before the sounds under test.
inline AudioManager* MakeHubSounds(std::initializer_list<SoundId> ids) {
    auto library = std::make_shared<AudioClipLibrary>();
    for (SoundId id : ids)
        library->Entries.push_back(
            {id, engine::AudioClip::Create("sound " + std::to_string(static_cast<int>(id)), 0.5f)});
    // Each pooled object needs its source handed to it, as the pool clones this prefab.
    auto oneShot = std::make_shared<engine::Prefab>("OneShot", [](engine::GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>();
        root.AddComponent<PooledAudioSource>()->Source = source;
    });
    auto boot = std::make_shared<engine::Prefab>("HubAudio", [library, oneShot](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>()->setLoop(true);
        auto* pool = engine::GameObject::Create("Pool", root.transform())->AddComponent<AudioSourcePool>();
        pool->Prefab = oneShot;
        auto* manager = root.AddComponent<AudioManager>();
        manager->Library = library;
        manager->Pool = pool;
    });
    // Cleared before the instantiation, so a sound played while the manager wakes is still
    // recorded.
    engine::AudioSource::ClearPlayLog();
    engine::GameObject* go = engine::Instantiate(boot);
    return go ? go->GetComponent<AudioManager>() : nullptr;
}

inline std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> names;
    // The search is pinned to position 0, making it a prefix test: "sound 12" is kept, a clip of
    // another name is skipped. Repeats stay in the list.
    for (const engine::AudioPlayRecord& record : engine::AudioSource::PlayLog())
        if (record.clip.rfind("sound ", 0) == 0) names.push_back(record.clip);
    return names;
}

} // namespace lh::test
