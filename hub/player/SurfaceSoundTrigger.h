// Plays the sound of the ground under a point each time the scene triggers it (footsteps, landings),
// then ignores triggers for a short cooldown, or a long one after the loud kind 6.
#pragma once

#include "core/SoundId.h"
#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/runtime/Coroutine.h"

#include <cstdint>

namespace lh {

class SurfaceSoundTrigger : public engine::MonoBehaviour {
public:
    static constexpr int32_t LongCooldownKind = 6;

    float CastDistance = 0.1f;
    float CastRadius = 0.2f;
    engine::LayerMask Layers;
    // Its transform is the cast origin; without one, this object's.
    engine::Ref<engine::Component> Origin;
    float ShortCooldown = 0.2f;
    float LongCooldown = 2.f;
    int32_t LastSurfaceKind = 0;
    bool Cooling = false;

    // Wired in the scene; ignored while cooling.
    void Trigger();
    void PlaySurfaceSound();
    // Kinds 1..6 have sounds 7..12; every other kind sounds 6.
    static SoundId SoundForSurface(int32_t kind);

private:
    engine::Coroutine Cooldown();
};

} // namespace lh
