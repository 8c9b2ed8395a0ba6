// The hub's sound service: short sounds by sound id on pooled one-shot players, one music track on
// its own source, and the effects and music levels that the settings change and scenes copy.
#pragma once

#include "core/AudioClipLibrary.h"
#include "core/AudioSourcePool.h"
#include "core/PooledAudioSource.h"
#include "core/SoundId.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>

namespace lh {

class AudioManager : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingClipWarning = "AudioManager: no clip is configured for sound {0}.";
    static constexpr std::string_view DuplicateAudioManagerMessage =
        "A second AudioManager was created; there must be exactly one.";
    static constexpr std::string_view MissingPoolLog = "AudioManager: no source pool is set; the sound is skipped.";

    std::shared_ptr<AudioClipLibrary> Library;
    engine::Ref<AudioSourcePool> Pool;
    engine::Ref<engine::AudioSource> MusicSource;

    static inline engine::Ref<AudioManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void Start() override;
    void PlayHubMusic();

    // The player that plays it, or null when the id has no clip.
    PooledAudioSource* PlaySound(SoundId id);
    PooledAudioSource* PlaySoundWithLength(SoundId id, float& length);
    void PlayMusic(SoundId id);
    void StopMusic();

    void SetMusicVolume(float value);
    // Sounds already playing keep their level; the next one starts at this one.
    void SetSfxVolume(float value) { sfxVolume_ = value; }
    float SfxVolume() const { return sfxVolume_; }
    float MusicVolume() const { return musicVolume_; }

private:
    void WarnMissing(SoundId id) const;

    float sfxVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

} // namespace lh
