/*
 * Casts a sphere downwards, takes the first hit that carries a SurfaceMarker and plays the sound
 * for its kind. Trigger is the gated way in: it sets Cooling, plays, then starts Cooldown, which
 * clears the flag. LastSurfaceKind links the two halves, as the cast writes it and the length of
 * the cooldown depends on it.
 */
#include "hub/player/SurfaceSoundTrigger.h"

#include "core/AudioManager.h"
#include "hub/player/SurfaceMarker.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lh {

namespace {
void Play(SoundId id) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(id);
}
} // namespace

void SurfaceSoundTrigger::Trigger() {
    if (Cooling) return;
    Cooling = true;
    // Has to come before the coroutine, which picks its wait from the LastSurfaceKind written
    // here.
    PlaySurfaceSound();
    StartCoroutine(Cooldown());
}

void SurfaceSoundTrigger::PlaySurfaceSound() {
    engine::Component* origin = Origin.get();
    const engine::Vector3 from = (origin ? origin->transform() : transform())->position();
    const auto hits = engine::Physics::SphereCastAll(from, CastRadius, engine::Vector3::down(), CastDistance, Layers,
                                                     engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& hit : hits) {
        engine::Collider* collider = hit.collider();
        SurfaceMarker* marker = collider ? collider->GetComponent<SurfaceMarker>() : nullptr;
        if (!marker) continue;
        LastSurfaceKind = marker->Kind;
        Play(SoundForSurface(marker->Kind));
        return;
    }
    // Resetting the kind keeps an earlier 6 from giving unmarked ground the long cooldown.
    LastSurfaceKind = 0;
    Play(SoundId::Surface1);
}

SoundId SurfaceSoundTrigger::SoundForSurface(int32_t kind) {
    if (kind < 1 || kind > 6) return SoundId::Surface1;
    // Relies on the six ids after Surface1 being consecutive: with Surface1 at 6, kind 3 gives 9.
    return static_cast<SoundId>(static_cast<int32_t>(SoundId::Surface1) + kind);
}

engine::Coroutine SurfaceSoundTrigger::Cooldown() {
    co_await engine::WaitForSeconds{LastSurfaceKind == LongCooldownKind ? LongCooldown : ShortCooldown};
    Cooling = false;
}

} // namespace lh
