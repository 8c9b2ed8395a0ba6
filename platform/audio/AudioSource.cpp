/*
 * Simulates playback by counting clip time. Starting a sound logs it and puts the source on a
 * shared list, and a frame hook has StepAll advance the sources on that list and then drop the
 * idle ones. Each source runs one main clip, possibly behind a delay, plus overlapping one-shots.
 * Stop and Pause only change the source's own fields; the list catches up in the next StepAll.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {

struct AudioWorld {
    std::vector<Ref<AudioSource>> playing; // sources with something to advance
    std::vector<AudioPlayRecord> log;
    int hookId = 0;
};

AudioWorld& W() {
    static AudioWorld* w = new AudioWorld(); // never freed: sources may stop during late teardown
    return *w;
}
const ResetWithRuntime worldReset{[] {
    W().playing.clear();
    W().log.clear();
}};

// Registered on first use; after a runtime reset the old world's sources are forgotten.
void EnsureHook() {
    AudioWorld& w = W();
    // A nonzero id that FrameHooks no longer contains means the hooks were reset, so the list and
    // log belong to the old world.
    if (w.hookId != 0 && FrameHooks::Contains(w.hookId)) return;
    if (w.hookId != 0) {
        w.playing.clear();
        w.log.clear();
    }
    // At the start of a frame: a sound started during a frame is first advanced by the next one.
    w.hookId = FrameHooks::Add(FramePhase::Input, [] { AudioSource::StepAll(Time::unscaledDeltaTime()); });
}

} // namespace

const std::vector<AudioPlayRecord>& AudioSource::PlayLog() { return W().log; }
void AudioSource::ClearPlayLog() { W().log.clear(); }

void AudioSource::StepAll(float unscaledDt) {
    AudioWorld& w = W();
    std::vector<Ref<AudioSource>> list = w.playing; // a step may start or stop others
    for (auto& ref : list)
        if (AudioSource* s = ref.get()) s->Step(unscaledDt);
    // Paused sources stay listed because their playing flags remain set. Clearing tracked_
    // together with the removal lets Track add the source again later.
    std::erase_if(w.playing, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s) return true;
        bool busy = s->mainPlaying_ || s->delayed_ || !s->oneShots_.empty();
        if (!busy) s->tracked_ = false;
        return !busy;
    });
}

void AudioSource::Track() {
    EnsureHook();
    // tracked_ mirrors membership in the list; a duplicate entry would advance the source twice
    // per frame.
    if (tracked_) return;
    tracked_ = true;
    W().playing.emplace_back(this);
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("Can not play a disabled audio source (") + what + " on " + name() + ")");
    return false;
}

// `clip` must not be null. Muting affects only the logged volume, which becomes 0.
void AudioSource::Record(const AudioClip* clip, float volume, bool oneShot) {
    EnsureHook(); // a reset world's records go before this one is written, not after
    ++playCount_;
    W().log.push_back(AudioPlayRecord{gameObject() ? gameObject()->name() : std::string(), clip->name(),
                                      mute_ ? 0.f : volume, oneShot, Time::frameCount()});
}

void AudioSource::StartMain() {
    AudioClip* c = clip_.get();
    // Without a clip this ends the previous playback and logs nothing. A clip of length 0 does
    // count as a start and ends in its first step.
    mainPlaying_ = c != nullptr;
    time_ = 0;
    if (!c) return;
    Record(c, volume_, false);
    Track();
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    paused_ = false;
    delayed_ = false;
    StartMain();
}

void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay("PlayDelayed")) return;
    if (!clip_) return;
    paused_ = false;
    mainPlaying_ = false;
    time_ = 0;
    // The negated test sends a NaN delay down the immediate path too.
    if (!(delay > 0.f)) {
        StartMain();
        return;
    }
    delayed_ = true;
    delayLeft_ = delay;
    Track();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!engine::IsAlive(clip)) {
        Debug::LogWarning("PlayOneShot was called with a null audio clip on " + name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // A negative scale counts as 0, but there is no upper cap: volume 0.5 with scale 3 is logged
    // as 1.5.
    Record(clip, volume_ * std::max(volumeScale, 0.f), true);
    if (clip->length() > 0.f) oneShots_.push_back(OneShot{Ref<AudioClip>(clip), clip->length()});
    Track();
}

void AudioSource::Stop() {
    mainPlaying_ = false;
    delayed_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Ignored when idle: PlayOneShot does not clear paused_, so a flag set now would freeze a
    // later one-shot.
    if (mainPlaying_ || delayed_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // The clip is tested as well, since it can vanish before Step clears mainPlaying_.
    return (mainPlaying_ && clip_) || delayed_ || !oneShots_.empty();
}

void AudioSource::setTime(float seconds) {
    const AudioClip* c = clip_.get();
    float len = c ? c->length() : 0.f;
    // Not-finite input becomes 0 first, because std::clamp would let NaN through. Without a clip
    // the range shrinks to 0.
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.f, 0.f, len);
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f); }
void AudioSource::setSpatialBlend(float b) { spatialBlend_ = std::clamp(std::isfinite(b) ? b : 0.f, 0.f, 1.f); }

void AudioSource::Step(float dt) {
    if (paused_ || !(dt > 0.f)) return;
    if (AudioListener::pause() && !ignoreListenerPause_) return;
    if (delayed_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time past the due moment is credited to the clip: 0.05 s left and a 0.08 s step leave
        // 0.03 s, which at pitch 2 starts the clip at 0.06.
        double over = -delayLeft_;
        delayed_ = false;
        StartMain();
        if (!mainPlaying_) return;
        time_ = over * std::fabs(pitch_);
        dt = 0.f; // the remainder is already in time_
    }
    // Clip seconds covered by this step. A negative pitch plays forward at its magnitude, and
    // pitch 0 stands still.
    const double advance = static_cast<double>(dt) * std::fabs(pitch_);
    if (mainPlaying_) {
        const AudioClip* c = clip_.get();
        if (!c) {
            mainPlaying_ = false; // the clip is gone
        } else {
            time_ += advance;
            const double len = c->length();
            if (time_ >= len) {
                // Wrapping keeps the overshoot: 2.3 in a clip of length 2 continues at 0.3. The
                // length test avoids fmod by zero, so an empty looping clip simply ends.
                if (loop_ && len > 0) time_ = std::fmod(time_, len);
                else {
                    mainPlaying_ = false;
                    time_ = 0;
                }
            }
        }
    }
    // A shot whose clip is gone subtracts its whole remainder, reaching 0 for the removal below.
    for (auto& shot : oneShots_) shot.remaining -= shot.clip ? advance : shot.remaining;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0 || !s.clip; });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
