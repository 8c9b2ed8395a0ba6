// The projectile release of a ranged ability and the hand-over of the launch to the projectile.
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/ThrownProjectile.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/SphereCollider.h"

namespace lh::creatures {

// Spawns the projectile, makes sure it has its component, then copies the preset and sets up the
// flight, in that order. The attack event fires first, even if the spawn then fails, and
// rangedAbilityPending is cleared on both ways out so the ability does not stay pending.
void CreatureAiSystem::LaunchProjectile(const CreatureAiPreset& ability) {
    onAttackEvent.Invoke();
    engine::Transform* spawnPoint = projectileSpawnPoint ? projectileSpawnPoint.get() : transform();
    const engine::Vector3 at = spawnPoint->position();
    engine::GameObject* projectile = PrefabPool::SpawnWithLifetime(
        ability.projectilePrefab, at, engine::Quaternion::identity(), ability.projectileLifetime);
    // Stored before the null test, so a failed spawn leaves null here and not the projectile of an
    // earlier launch.
    lastProjectileObject = projectile;
    if (!projectile) {
        rangedAbilityPending = false;
        return;
    }
    if (ability.launchEffectEnabled == 1) {
        engine::GameObject* effect = PrefabPool::SpawnWithLifetime(
            ability.launchEffect, at, engine::Quaternion::identity(), ability.launchEffectLifetime);
        // The effect is attached to the spawn point, not the projectile, so it stays with the
        // creature as the shot flies off.
        if (effect) effect->transform()->setParent(spawnPoint);
    }
    auto* thrown = projectile->GetComponent<ThrownProjectile>();
    if (!thrown) thrown = projectile->AddComponent<ThrownProjectile>();
    currentProjectile = thrown;
    if (ability.launchSoundEnabled == 1 && events) events->PlaySoundClip(ability.launchSound);
    // Must come before SetupProjectile, which reads flightMode to choose the angle check.
    ApplyPresetToProjectile(thrown, ability);
    if (sharedPoolParent) projectile->transform()->setParent(sharedPoolParent->transform());
    SetupProjectile(projectile);
    rangedAbilityPending = false;
}

void CreatureAiSystem::ApplyPresetToProjectile(ThrownProjectile* projectile, const CreatureAiPreset& preset) {
    if (!projectile) return;
    ThrownProjectile& p = *projectile;
    p.colliderRadius = preset.colliderRadius;
    p.impactEffectLifetime = preset.impactEffectLifetime;
    p.tickEffectLifetime = preset.tickEffectLifetime;
    p.dotName = preset.dotName;
    p.dotHitDamage = preset.dotHitDamage;
    p.dotInterval = preset.dotInterval;
    p.dotDamage = preset.dotDamage;
    p.dotDuration = preset.duration;
    // A reused projectile must not keep the tick effect or sound of an earlier ability.
    p.dotTickEffect = preset.tickEffectEnabled == 1 ? preset.tickEffect : nullptr;
    p.dotTickSound = preset.tickSoundEnabled == 1 ? preset.tickSound : nullptr;
    p.stayTime = preset.stayTime;
    p.speed = preset.speed;
    p.impactEffectEnabled = preset.impactEffectEnabled;
    p.impactSoundEnabled = preset.impactSoundEnabled;
    // The number is cast without a range check, so presets must hold a value that
    // ProjectileFlightMode defines.
    p.flightMode = static_cast<ProjectileFlightMode>(preset.flightMode);
    p.impactSound = preset.impactSound;
    p.impactEffect = preset.impactEffect;
    p.homingTime = preset.homingTime;
    p.stickMode = preset.stickMode;
    p.dotEnabled = preset.dotEnabled;
    p.abilityKind = preset.abilityKind;
    p.dotStackMode = preset.dotStackMode;
    // Reset before the roll, because a reused projectile may still carry the critical flag and
    // raised damage of its last flight.
    p.critical = false;
    p.damage = preset.damage;
    // Abilities with damage over time do not roll for a critical hit here.
    if (preset.critEnabled == 1 && preset.dotEnabled == 0) {
        // The roll is a whole number from 0 to 100 and a chance equal to it still counts, so a
        // chance of 15 succeeds on rolls 0 to 15.
        const float roll = engine::Mathf::Round(engine::Random::value() * 100.f);
        // Rounded to two decimals before use: a draw of 1.987 becomes 1.99, which turns 20 damage
        // into 39.8 and, once rounded, 40.
        const float multiplier =
            engine::Mathf::Round(engine::Random::Range(preset.critMultiplierMin, preset.critMultiplierMax) * 100.f) /
            100.f;
        if (preset.critChance >= roll) {
            p.critical = true;
            p.damage = engine::Mathf::RoundToInt(multiplier * static_cast<float>(preset.damage));
        }
    }
}

// Clears what the last flight left on a pooled projectile and ties it to this creature and its
// present target. A null object or one without the component is ignored.
void CreatureAiSystem::SetupProjectile(engine::GameObject* projectile) {
    ThrownProjectile* p = projectile ? projectile->GetComponent<ThrownProjectile>() : nullptr;
    if (!p) return;
    p->outsideAngle = false;
    p->homingEnded = false;
    p->homingTimer = 0.f;
    p->target = currentTarget;
    p->timeSinceImpact = 0.f;
    p->impacted = false;
    if (p->triggerCollider) p->triggerCollider->setEnabled(true);
    p->targetInAngle = false;
    p->owner = this;
    p->damageTarget = currentTarget;
    p->targetSystem = targetSystem;
    p->targetType = targetType;
    // Left from an earlier homing flight it would send a reused projectile two ways at once.
    p->exitDirection = engine::Vector3::zero();
    if (p->flightMode == ProjectileFlightMode::Homing) p->CheckHomingAngle();
    else p->CheckDirectAngle();
    if (currentTarget) {
        lastTargetPosition = currentTarget->position();
        // Not normalised: the length is the distance from projectile to target at launch.
        p->launchDirection = lastTargetPosition - projectile->transform()->position();
    }
}

} // namespace lh::creatures
