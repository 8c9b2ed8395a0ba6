// The sound and the effect that a character's animation events call.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"

#include <memory>

namespace lh {

class SpawnHelper : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Prefab> EffectPrefab;

    // The animation-event sound of the hub's audio, when the hub's audio is up.
    void PlayEffectSound();
    // A copy of EffectPrefab at this object's position; without a prefab nothing.
    void SpawnEffect();
};

} // namespace lh
