// The exercise scene's sound player.
#include "exercises/SoundManager.h"

#include "core/AudioManager.h"
#include "platform/audio/AudioTweens.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace lh {

// Plays the scene's sounds on channels that are simply positions in Sources: music, effects, voice
// and loop. Awake fills that list and sets the volumes from the hub, so a play call made earlier
// finds no source and does nothing. The same happens later to a channel whose source is missing.
// Single sounds play at full scale, which leaves loudness to the source's volume, and fades work
// on that volume too.
void SoundManager::Awake() {
    Instance = this;
    Sources.clear();
    for (engine::AudioSource* source : GetComponents<engine::AudioSource>()) Sources.emplace_back(source);
    if (Sources.size() < SourceCount) engine::Debug::LogWarning(TooFewSourcesLog);
    if (!AudioManager::Instance) engine::Debug::LogWarning(NoAudioManagerLog);
    float sfx = HubSfxVolume();
    for (auto& source : Sources)
        if (source) source->setVolume(sfx);
    // Must follow the loop, which has just given the music source the effects level as well.
    if (engine::AudioSource* music = MusicSource()) music->setVolume(HubMusicVolume());
}

void SoundManager::OnDestroy() {
    // A manager that woke later may hold the slot by now, and it must keep it.
    if (Instance.get() == this) Instance = nullptr;
}

float SoundManager::HubSfxVolume() {
    AudioManager* hub = AudioManager::Instance.get();
    return hub ? hub->SfxVolume() : 1.f;
}

float SoundManager::HubMusicVolume() {
    AudioManager* hub = AudioManager::Instance.get();
    return hub ? hub->MusicVolume() : 1.f;
}

// Leaves the volume alone, so music starts at the level that Awake or a fade has left on the
// source.
void SoundManager::PlayMusic() {
    engine::AudioSource* music = MusicSource();
    if (!music) return;
    music->setClip(MusicClip);
    music->Play();
}

void SoundManager::PlayOneShot(engine::AudioClip* clip) {
    engine::AudioSource* effects = EffectsSource();
    if (!clip || !effects) return;
    effects->PlayOneShot(clip, 1.f);
}

void SoundManager::PlayVoice(engine::AudioClip* clip) {
    engine::AudioSource* voice = VoiceSource();
    if (!clip || !voice) return;
    voice->PlayOneShot(clip, 1.f);
}

void SoundManager::PlayLoopSource() {
    // Plays the clip set on the source itself, not LoopClip.
    if (engine::AudioSource* loop = LoopSource()) loop->Play();
}

void SoundManager::FadeMusic(float level, float seconds) { FadeSource(MusicSource(), level, seconds); }

void SoundManager::FadeSource(engine::AudioSource* source, float level, float seconds) {
    if (!source) return;
    // With the hub at 0.5, a level of 0.7 gives 0.35, and 1.5 is clamped to 1 and gives 0.5. The
    // hub is read once, so a change there during the fade does not move its target.
    float target = engine::Mathf::Lerp(0.f, HubMusicVolume(), engine::Mathf::Clamp01(level));
    engine::DOFade(source, target, seconds);
}

void SoundManager::PlayFourthClipIfIdle() {
    engine::AudioSource* loop = LoopSource();
    // A loop channel that is already playing is left as it is.
    if (!loop || loop->isPlaying()) return;
    // A one-shot, so the source keeps its own clip for PlayLoopSource.
    loop->PlayOneShot(LoopClip.get(), 1.f);
}

} // namespace lh
