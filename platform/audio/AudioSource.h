// A sound player on a game object. Headless: nothing is heard, but playback keeps honest time on the
// unscaled clock (time scale does not change audio speed): a clip plays for length / pitch seconds,
// one-shots overlap it, and every start is written to a log that tests read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/object/Component.h"

namespace engine {

struct AudioPlayRecord {
    std::string source; // the game object's name
    std::string clip;
    float volume = 1.f; // source volume times the one-shot scale, 0 when muted
    bool oneShot = false;
    int frame = 0;
};

// How a 3D sound fades with distance.
enum class AudioRolloffMode : int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Behaviour {
public:
    AudioClip* clip() const { return clip_.get(); }
    void setClip(AudioClip* clip) { clip_ = clip; }
    void setClip(const std::shared_ptr<AudioClip>& clip) { setClip(clip.get()); }

    // Starts the clip from the beginning (again if it plays), unpaused; it first advances in the next
    // frame's input step. A disabled or inactive source logs a warning and plays nothing.
    void Play();
    // Starts the clip after `delay` unscaled seconds (at once when not positive); isPlaying is true
    // while it waits. Nothing without a clip.
    void PlayDelayed(float delay);
    // Plays `clip` once over whatever plays; Stop silences it too. A null or destroyed clip logs a
    // warning; a clip of length 0 is logged as played and holds nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f) {
        PlayOneShot(clip.get(), volumeScale);
    }
    void Stop();
    // Only while something plays or waits; a paused source reads !isPlaying.
    void Pause();
    void UnPause();

    // True while the clip, a one-shot or a delayed start is pending, and not paused.
    bool isPlaying() const;
    // Playback position of the clip in seconds; setting it seeks (clamped to the clip).
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);

    float volume() const { return volume_; }
    void setVolume(float v); // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void setLoop(bool l) { loop_ = l; }
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float b); // clamped to 0..1
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d) { minDistance_ = d < 0.f ? 0.f : d; }
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d) { maxDistance_ = d < 0.f ? 0.f : d; }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void setRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    int priority() const { return priority_; }
    void setPriority(int p) { priority_ = p < 0 ? 0 : (p > 256 ? 256 : p); }
    // Plays the clip whenever the source becomes enabled and active, as the engine does.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void setIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_.get(); }
    void setOutputAudioMixerGroup(AudioMixerGroup* g) { group_ = g; }

    // How many starts (Play, PlayDelayed once due, PlayOneShot) this source has made.
    int playCount() const { return playCount_; }
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

    // Every start of every source since the last clear, in order; also cleared at every runtime reset.
    static const std::vector<AudioPlayRecord>& PlayLog();
    static void ClearPlayLog();
    // Advances every playing source by `unscaledDt` seconds (the frame loop does this each frame, in
    // its input step). A paused source stands still, and so, while the listener pauses, does every
    // source that does not ignore that.
    static void StepAll(float unscaledDt);

    void OnEnable() override;
    // Stops everything, one-shots and delayed starts included.
    void OnDisable() override;

private:
    struct OneShot {
        Ref<AudioClip> clip;
        double remaining = 0; // clip seconds
    };

    bool CanPlay(const char* what);
    void StartMain();
    void Record(const AudioClip* clip, float volume, bool oneShot);
    void Step(float dt);
    void Track();

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> group_;
    std::vector<OneShot> oneShots_;
    double time_ = 0;
    double delayLeft_ = 0;
    bool mainPlaying_ = false;
    bool delayed_ = false;
    bool paused_ = false;
    bool tracked_ = false;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.f;
    float minDistance_ = 1.f;
    float maxDistance_ = 500.f;
    int priority_ = 128;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    int playCount_ = 0;
};

} // namespace engine
