/*
 * Copies the volume once, to the source Awake found; later changes are not followed here.
 */
#include "lessons/SfxVolumeSource.h"

#include "core/AudioManager.h"
#include "platform/object/GameObject.h"

namespace lh {

void SfxVolumeSource::Start() {
    AudioManager* audio = AudioManager::Instance.get();
    if (audio && source_) source_->setVolume(audio->SfxVolume());
}

} // namespace lh
