// The sound player of an exercise scene: music, effects, voice and a looping channel on four
// sources of one object, at the hub's levels; fades aim at a fraction of the hub's music level.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class SoundManager : public engine::MonoBehaviour {
public:
    static constexpr int SourceCount = 4;
    static constexpr std::string_view TooFewSourcesLog =
        "SoundManager: the object carries fewer than four audio sources; the missing channels stay silent.";
    static constexpr std::string_view NoAudioManagerLog =
        "SoundManager: no hub audio manager is running; full levels are used.";

    // The manager that woke last; null once it is gone.
    static inline engine::Ref<SoundManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::shared_ptr<engine::AudioClip> MusicClip;
    std::shared_ptr<engine::AudioClip> CorrectClip;
    std::shared_ptr<engine::AudioClip> WrongClip;
    std::shared_ptr<engine::AudioClip> CueClip;
    std::shared_ptr<engine::AudioClip> LoopClip;
    // Music, effects, voice, loop: the object's sources in component order.
    std::vector<engine::Ref<engine::AudioSource>> Sources;

    void Awake() override;
    void OnDestroy() override;

    engine::AudioSource* MusicSource() const { return SourceAt(0); }
    engine::AudioSource* EffectsSource() const { return SourceAt(1); }
    engine::AudioSource* VoiceSource() const { return SourceAt(2); }
    engine::AudioSource* LoopSource() const { return SourceAt(3); }

    void PlayMusic();
    // Null clips are ignored; one-shots overlap whatever the source plays.
    void PlayOneShot(engine::AudioClip* clip);
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) { PlayOneShot(clip.get()); }
    void PlayVoice(engine::AudioClip* clip);
    void PlayVoice(const std::shared_ptr<engine::AudioClip>& clip) { PlayVoice(clip.get()); }
    void PlayLoopSource();
    // level is clamped to 0..1 and scales the hub's current music level.
    void FadeMusic(float level, float seconds);
    void FadeSource(engine::AudioSource* source, float level, float seconds);
    void PlayCorrect() { PlayOneShot(CorrectClip); }
    void PlayWrong() { PlayOneShot(WrongClip); }
    void PlayCue() { PlayOneShot(CueClip); }
    void PlayFourthClipIfIdle();

    // The hub's levels, or full ones without a hub audio manager.
    static float HubSfxVolume();
    static float HubMusicVolume();

private:
    engine::AudioSource* SourceAt(size_t index) const {
        return index < Sources.size() ? Sources[index].get() : nullptr;
    }
};

} // namespace lh
