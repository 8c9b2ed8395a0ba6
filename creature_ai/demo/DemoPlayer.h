// The demonstration's player: its hit relay and health display; one per scene.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class Image;
}

namespace lh::creatures {

class CreatureHitRelay;

class DemoPlayer : public engine::MonoBehaviour {
public:
    // The last DemoPlayer that woke up.
    static inline engine::Ref<DemoPlayer> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<CreatureHitRelay> hitRelay;
    engine::Ref<engine::Image> healthImage;

    void Awake() override;
    // Fill = health / 100, a fixed scale whatever the maximum; nothing without both references.
    void UpdateHealthBar();
};

} // namespace lh::creatures
