// A one-shot sound player handed out by the hub's source pool: it plays one clip at the learner's
// avatar and parks itself back in its pool when the clip has run its length.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class AudioSourcePool;

class PooledAudioSource : public engine::MonoBehaviour {
public:
    engine::Ref<engine::AudioSource> Source;
    engine::Ref<AudioSourcePool> OwnerPool;

    void Play(engine::AudioClip* clip, AudioSourcePool* pool);
    void ReturnToPool();

private:
    engine::Coroutine PlayRoutine(engine::Ref<engine::AudioClip> clip);
};

} // namespace lh
