// The tracing puzzle's sounds: one music clip and six effect clips on two sources of one object
// (music first, effects second), with the hub's volumes and the stored mute flags.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class PathGameAudio : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoAudioManagerWarning =
        "PathGameAudio: no AudioManager in the scene; the sources play at full volume.";
    static constexpr std::string_view TooFewSourcesError =
        "PathGameAudio: {0} needs a music and an effects AudioSource; it has {1}. Nothing will play.";

    // The one that woke last.
    static inline engine::Ref<PathGameAudio> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::shared_ptr<engine::AudioClip> MusicClip;
    std::shared_ptr<engine::AudioClip> Clip2;
    std::shared_ptr<engine::AudioClip> Clip3;
    std::shared_ptr<engine::AudioClip> Clip4;
    std::shared_ptr<engine::AudioClip> Clip5;
    std::shared_ptr<engine::AudioClip> Clip6;
    std::shared_ptr<engine::AudioClip> Clip7;
    // The object's sources in component order: [0] music, [1] effects.
    std::vector<engine::Ref<engine::AudioSource>> Sources;

    void Awake() override;
    void Start() override { PlayMusic(); }

    void PlayMusic();
    void ApplyMuteSettings();
    // Once on the effects source, after stopping it when stopFirst; nothing for no clip.
    void PlaySfx(engine::AudioClip* clip, bool stopFirst);
    void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, bool stopFirst) { PlaySfx(clip.get(), stopFirst); }
    void PlayClip2() { PlayOnce(Clip2); }
    void PlayClip3() { PlayOnce(Clip3); }
    void PlayClip4Restart() { PlaySfx(Clip4, true); }
    void PlayClip5() { PlayOnce(Clip5); }
    void PlayClip6() { PlayOnce(Clip6); }
    void PlayClip7() { PlayOnce(Clip7); }
    // Null when the object lacks that source.
    engine::AudioSource* get_MusicSource() const;
    engine::AudioSource* get_SfxSource() const;

private:
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) { PlaySfx(clip, false); }
};

} // namespace lh
