// A one-shot hub sound player.
#include "core/PooledAudioSource.h"

#include "core/AudioManager.h"
#include "core/AudioSourcePool.h"
#include "hub/player/PlayerController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void PooledAudioSource::Play(engine::AudioClip* clip, AudioSourcePool* pool) {
    OwnerPool = pool;
    StartCoroutine(PlayRoutine(clip));
}

engine::Coroutine PooledAudioSource::PlayRoutine(engine::Ref<engine::AudioClip> clip) {
    // A spatial clip sounds at the avatar. Without a live, active player it stays under the audio
    // manager: under a hidden player it would not sound and never come back.
    PlayerController* player = PlayerController::Instance.get();
    if (player && player->gameObject()->activeInHierarchy()) transform()->SetParent(player->transform(), false);

    float length = clip ? clip->length() : 0.f;
    if (engine::AudioSource* source = Source.get()) {
        if (source->isPlaying()) source->Stop();
        AudioManager* manager = AudioManager::Instance.get();
        source->setVolume(manager ? manager->SfxVolume() : 1.f);
        source->setClip(clip.get());
        source->Play();
    } else {
        engine::Debug::LogWarning("PooledAudioSource: no audio source is set; the sound is skipped.");
    }
    co_await engine::WaitForSecondsRealtime{length};
    ReturnToPool();
}

void PooledAudioSource::ReturnToPool() {
    if (AudioSourcePool* pool = OwnerPool.get()) {
        pool->Return(this);
        return;
    }
    StopAllCoroutines();
}

} // namespace lh
