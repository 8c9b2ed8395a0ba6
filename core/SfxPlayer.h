// The two-source sound player of scenes that run without the hub's sound service at hand (the
// mini-games and a few scene components): it brings the scene's sources to the hub's levels once
// when it wakes and plays one-shots on its effects source.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class SfxPlayer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoAudioManagerLog =
        "SfxPlayer: there is no AudioManager; the scene's sources keep their own levels.";
    static constexpr std::string_view TooFewSourcesLog =
        "SfxPlayer: the scene holds fewer than two active audio sources; the sound is skipped.";

    // The sounds of the scene's game, clip 1 to clip 6.
    std::array<std::shared_ptr<engine::AudioClip>, 6> Clips;
    // Every active source of the loaded scenes: element 0 is the music, element 1 the effects.
    std::vector<engine::Ref<engine::AudioSource>> Sources;

    static inline engine::Ref<SfxPlayer> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override;

    void PlayOneShot(engine::AudioClip* clip);
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) { PlayOneShot(clip.get()); }
    // Null when the scene has no such source.
    engine::AudioSource* MusicSource() const { return SourceAt(0); }
    engine::AudioSource* EffectsSource() const { return SourceAt(1); }

private:
    engine::AudioSource* SourceAt(size_t index) const {
        return index < Sources.size() ? Sources[index].get() : nullptr;
    }
};

} // namespace lh
