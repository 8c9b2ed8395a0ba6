// The hub's sound service.
#include "core/AudioManager.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/UnityException.h"
#include "platform/text/StringUtil.h"

namespace lh {

void AudioManager::Awake() {
    // Only a second live manager throws, and it does so before it touches any field; the same
    // object waking again passes.
    if (Instance && Instance.get() != this) throw engine::UnityException(std::string(DuplicateAudioManagerMessage));
    Instance = this;
    MusicSource = GetComponent<engine::AudioSource>();
    // The lookup is empty until this runs, so it has to happen in Awake: Start already asks for
    // the hub music.
    if (Library) Library->Build();
}

void AudioManager::Start() { PlayHubMusic(); }

void AudioManager::PlayHubMusic() { PlayMusic(SoundId::HubMusic); }

void AudioManager::WarnMissing(SoundId id) const {
    engine::Debug::LogWarning(engine::StringUtil::Format(MissingClipWarning, static_cast<int32_t>(id)));
}

// The clip is looked up before the pool is asked, so an id without a clip takes no player out of
// the pool.
PooledAudioSource* AudioManager::PlaySound(SoundId id) {
    engine::AudioClip* clip = Library ? Library->TryGetClip(id) : nullptr;
    if (!clip) {
        WarnMissing(id);
        return nullptr;
    }
    AudioSourcePool* pool = Pool.get();
    if (!pool) {
        engine::Debug::LogError(MissingPoolLog);
        return nullptr;
    }
    PooledAudioSource* player = pool->Get(transform());
    if (!player) return nullptr;
    player->OwnerPool = pool;
    player->Play(clip, pool);
    return player;
}

PooledAudioSource* AudioManager::PlaySoundWithLength(SoundId id, float& length) {
    PooledAudioSource* player = PlaySound(id);
    engine::AudioSource* source = player ? player->Source.get() : nullptr;
    if (!player) {
        WarnMissing(id);
        length = 0.f;
        return nullptr;
    }
    // A player without a source or clip is still returned, with a length of 0.
    engine::AudioClip* clip = source ? source->clip() : nullptr;
    length = clip ? clip->length() : 0.f;
    return player;
}

void AudioManager::PlayMusic(SoundId id) {
    engine::AudioSource* music = MusicSource.get();
    // The old track stops before the lookup, so an id without a clip leaves silence, not the
    // previous music.
    if (music && music->isPlaying()) music->Stop();
    engine::AudioClip* clip = Library ? Library->TryGetClip(id) : nullptr;
    if (!clip) {
        WarnMissing(id);
        return;
    }
    if (!music) return;
    music->setClip(clip);
    music->Play();
}

void AudioManager::StopMusic() {
    if (engine::AudioSource* music = MusicSource.get()) music->Stop();
}

void AudioManager::SetMusicVolume(float value) {
    if (engine::AudioSource* music = MusicSource.get()) music->setVolume(value);
    // Kept even when there is no source to take it, so MusicVolume() returns the last level set.
    musicVolume_ = value;
}

} // namespace lh
