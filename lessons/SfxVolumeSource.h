// An audio source that takes the hub's sound-effect volume when it starts.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class SfxVolumeSource : public engine::MonoBehaviour {
public:
    void Awake() override { source_ = GetComponent<engine::AudioSource>(); }
    void Start() override;

private:
    engine::Ref<engine::AudioSource> source_;
};

} // namespace lh
