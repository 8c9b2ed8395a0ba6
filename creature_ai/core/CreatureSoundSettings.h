// The creature's sounds, weapons, props and projectile launch point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "creature_ai/core/CreatureRows.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace engine {
class AudioClip;
class Prefab;
class Transform;
} // namespace engine

namespace lh::creatures {

struct CreatureSoundSettings {
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
    // All nine lists start empty, so code that picks a clip by index has to test the size first:
    // even index 0 is out of range in an empty vector.
    Clips idleSounds, eventSoundsA, impactSounds, eventSoundsB, deathSounds, footstepSounds, blockSounds,
        meleeHitSounds, criticalHitSounds;
    // These are single clips rather than lists, and each is null until assigned.
    std::shared_ptr<engine::AudioClip> meleeHolsterSound, meleeDrawSound, rangedHolsterSound, rangedDrawSound;
    float idleSoundVolume = 1.f;
    // Both footstep volumes start at a tenth of full volume, far below the other sounds, which
    // start between 0.65 and 1.
    float walkFootstepVolume = 0.1f;
    float runFootstepVolume = 0.1f;
    float blockSoundVolume = 0.65f;
    float meleeHitSoundVolume = 1.f;
    float criticalHitSoundVolume = 1.f;
    float impactSoundVolume = 1.f;
    float eventSoundVolumeA = 1.f;
    float eventSoundVolumeB = 1.f;
    float deathSoundVolume = 0.7f;
    float meleeDrawVolume = 1.f;
    float meleeHolsterVolume = 1.f;
    float rangedDrawVolume = 1.f;
    float rangedHolsterVolume = 1.f;
    bool blockSoundFlag = false;
    // The weapons are parts of the creature; the drops are prefabs spawned at death.
    engine::Ref<engine::GameObject> meleeWeaponObject;
    std::shared_ptr<engine::Prefab> meleeWeaponDropPrefab;
    engine::Ref<engine::GameObject> rangedWeaponObject;
    std::shared_ptr<engine::Prefab> rangedWeaponDropPrefab;
    // On by default, but both drop prefabs start null, so the switch alone provides nothing to
    // spawn.
    int32_t dropWeaponsOnDeath = 1;
    // Rows are identified by their own id, not by position. A new row starts with id 1, so two
    // rows left at the default share the same id.
    std::vector<SoundTriggerRow> soundRows;
    std::vector<PropObjectRow> propObjects;
    engine::Ref<engine::Transform> projectileSpawnPoint;
};

} // namespace lh::creatures
