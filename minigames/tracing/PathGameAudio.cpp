/*
 * Fetches the audio sources of its own object, sets their volume and mute state, and plays the
 * music clip or single effects on them. Awake fills the list that both accessors read; they answer
 * null unless it holds two sources, which turns the play methods into no-ops. The music starts
 * from Start, after Awake has set the volumes.
 */
#include "minigames/tracing/PathGameAudio.h"

#include "core/AudioManager.h"
#include "minigames/tracing/ProgressStore.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

namespace lh {

void PathGameAudio::Awake() {
    Instance = this;
    Sources.clear();
    for (engine::AudioSource* source : gameObject()->GetComponents<engine::AudioSource>()) Sources.emplace_back(source);
    if (Sources.size() < 2) {
        engine::Debug::LogError(
            engine::StringUtil::Format(TooFewSourcesError, name(), static_cast<int>(Sources.size())));
        return;
    }
    ApplyMuteSettings();
    float soundVolume = 1.f;
    float musicVolume = 1.f;
    if (AudioManager* manager = AudioManager::Instance.get()) {
        soundVolume = manager->SfxVolume();
        musicVolume = manager->MusicVolume();
    } else {
        engine::Debug::LogWarning(NoAudioManagerWarning);
    }
    // The effects volume goes to the whole list, extra sources included, and the music source is
    // then overwritten with its own; in the other order the music volume would be lost.
    for (auto& source : Sources)
        if (source) source->setVolume(soundVolume);
    if (auto* music = get_MusicSource()) music->setVolume(musicVolume);
}

engine::AudioSource* PathGameAudio::get_MusicSource() const { return Sources.size() >= 2 ? Sources[0].get() : nullptr; }
engine::AudioSource* PathGameAudio::get_SfxSource() const { return Sources.size() >= 2 ? Sources[1].get() : nullptr; }

void PathGameAudio::ApplyMuteSettings() {
    if (auto* music = get_MusicSource()) music->setMute(ProgressStore::IsMusicMuted());
    if (auto* sfx = get_SfxSource()) sfx->setMute(ProgressStore::IsEffectsMuted());
}

void PathGameAudio::PlayMusic() {
    engine::AudioSource* music = get_MusicSource();
    if (!music) return;
    music->setClip(MusicClip);
    if (MusicClip) music->Play();
}

void PathGameAudio::PlaySfx(engine::AudioClip* clip, bool stopFirst) {
    engine::AudioSource* sfx = get_SfxSource();
    if (!engine::IsAlive(clip) || !sfx) return;
    // PlayOneShot mixes over what the source is already playing, so a restart has to stop it
    // first.
    if (stopFirst) sfx->Stop();
    sfx->PlayOneShot(clip, 1.f);
}

} // namespace lh
