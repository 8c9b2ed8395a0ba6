// As the culling relay, switching the AI off only after a delay of invisibility.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class CreatureAiSystem;

class DelayedCullingRelay : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> relaySystem;
    float disableDelay = 0.f;
    bool armed = false;
};

} // namespace lh::creatures
