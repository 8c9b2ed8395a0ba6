// The two-source sound player of the mini-games.
#include "core/SfxPlayer.h"

#include "core/AudioManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void SfxPlayer::Awake() {
    Instance = this;
    // Emptied first so that a repeated Awake does not list the sources twice and shift the music
    // and effects places.
    Sources.clear();
    for (engine::AudioSource* source : engine::GameObject::FindObjectsOfType<engine::AudioSource>())
        Sources.emplace_back(source);
    AudioManager* manager = AudioManager::Instance.get();
    if (!manager) {
        engine::Debug::LogError(NoAudioManagerLog);
        return;
    }
    // The effects level goes to the whole list first, element 0 included; the music level must
    // come after it, or the music would keep the effects level.
    for (auto& source : Sources)
        if (source) source->setVolume(manager->SfxVolume());
    if (engine::AudioSource* music = MusicSource()) music->setVolume(manager->MusicVolume());
}

void SfxPlayer::OnDestroy() {
    // A later player may already have taken Instance, and its entry must survive this one's end.
    if (Instance.get() == this) Instance = nullptr;
}

void SfxPlayer::PlayOneShot(engine::AudioClip* clip) {
    engine::AudioSource* effects = EffectsSource();
    if (!effects) {
        engine::Debug::LogWarning(TooFewSourcesLog);
        return;
    }
    effects->PlayOneShot(clip, 1.f);
}

} // namespace lh
