// Switches its creature's AI off and on with the visibility of the renderer it sits on.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class CreatureAiSystem;

class CullingRelay : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> relaySystem; // set by the creature set-up
    bool armed = false;
};

} // namespace lh::creatures
