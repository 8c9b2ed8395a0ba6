// An ability asset of a creature: a thrown projectile (with optional damage over time), a heal or
// a summon. Data only; the attack, projectile and heal routines read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/object/Resources.h"

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

namespace lh::creatures {

class CreatureAiPreset : public engine::ScriptableObject {
public:
    static constexpr std::string_view DefaultDotName = "Burning";

    using ScriptableObject::ScriptableObject;
    CreatureAiPreset() : ScriptableObject("CreatureAiPreset") {}

    std::string dotName{DefaultDotName};
    int32_t damage = 5;
    int32_t dotDamage = 5;
    float critChance = 6.25f; // percent; a roll at or below it is critical
    float critMultiplierMin = 1.1f;
    float critMultiplierMax = 1.3f;
    int32_t dotHitDamage = 5;
    int32_t healAmount = 5;
    float dotInterval = 1.f;
    int32_t cooldownSeconds = 10;
    int32_t duration = 8;
    int32_t summonRadius = 10;
    int32_t speed = 30;
    float colliderRadius = 0.05f;
    float stayTime = 0.f;
    float homingTime = 1.f;
    float launchEffectLifetime = 1.f;
    float projectileLifetime = 5.f;
    float impactEffectLifetime = 3.f;
    float tickEffectLifetime = 3.f;
    std::shared_ptr<engine::Prefab> projectilePrefab; // a Heal spawns it at the creature
    std::shared_ptr<engine::Prefab> launchEffect;
    std::shared_ptr<engine::Prefab> summonEffect;
    std::shared_ptr<engine::Prefab> summonPrefab;
    std::shared_ptr<engine::Prefab> tickEffect;
    std::shared_ptr<engine::AudioClip> tickSound;
    std::shared_ptr<engine::Prefab> impactEffect;
    std::shared_ptr<engine::AudioClip> impactSound;
    std::shared_ptr<engine::AudioClip> launchSound;
    int32_t impactEffectEnabled = 0;
    int32_t impactSoundEnabled = 0;
    int32_t flightMode = 0;  // a ProjectileFlightMode
    int32_t abilityKind = 0; // an AbilityKind
    int32_t dotEnabled = 0;
    int32_t healOverTime = 0;
    int32_t dotStackMode = 0; // 0 one effect per name on a target, 1 always add
    int32_t tickEffectEnabled = 0;
    int32_t tickSoundEnabled = 0;
    int32_t launchSoundEnabled = 0;
    int32_t critEnabled = 0;
    int32_t launchEffectEnabled = 0;
    int32_t stickMode = 0;
};

} // namespace lh::creatures
