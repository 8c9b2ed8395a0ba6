// The damage roll of the attack in progress, the animation event and the melee hit.
#include <algorithm>
#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TargetDamageBridge.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

// Rolls attackDamage for the attack recorded in lastAttackList and its index; it picks no new
// attack itself. List 0 reads meleeAttacks, list 1 secondaryAttacks, and both indices are checked
// against the current list size. MeleeDamage calls this just before it applies the hit.
void CreatureAiSystem::SelectNextAttack() {
    const AttackVariant* row = nullptr;
    if (lastAttackList == 0 && lastMeleeAttackIndex >= 0 &&
        lastMeleeAttackIndex < static_cast<int32_t>(meleeAttacks.size()))
        row = &meleeAttacks[static_cast<size_t>(lastMeleeAttackIndex)];
    else if (lastAttackList == 1 && lastSecondaryAttackIndex >= 0 &&
             lastSecondaryAttackIndex < static_cast<int32_t>(secondaryAttacks.size()))
        row = &secondaryAttacks[static_cast<size_t>(lastSecondaryAttackIndex)];
    // With no valid row, attackDamage and criticalHit keep the values of the previous roll.
    if (!row) return;
    // Integer ranges exclude the upper bound; equal bounds give that value.
    attackDamage = randomAttackDamage == 1 ? engine::Random::Range(row->minDamage, row->maxDamage) : row->minDamage;
    if (criticalHitsEnabled == 1 && attackType == AttackType::Melee) {
        // The roll is a whole number from 0 to 100 and passes when it is at most
        // criticalHitChance: with a chance of 25, rolls 0 to 25 are critical. A damage of 8 with a
        // multiplier of 1.5 then becomes 12.
        const int roll = engine::Mathf::RoundToInt(engine::Random::value() * 100.f);
        criticalHit = criticalHitChance >= roll;
        if (criticalHit)
            attackDamage = engine::Mathf::RoundToInt(static_cast<float>(attackDamage) * criticalHitMultiplier);
    }
}

bool CreatureAiSystem::RollPercentChance() {
    return criticalHitChance >= engine::Mathf::RoundToInt(engine::Random::value() * 100.f);
}

// Runs at the moment of impact in an attack clip: Awake registers it under three event names, so
// the clip's timing decides when damage or a projectile is released. The attack type is read now,
// not when the clip began.
void CreatureAiSystem::AttackAnimationEvent() {
    if (attackType == AttackType::Melee) MeleeDamage();
    else if (attackType == AttackType::Ranged) CreateProjectileAttack();
}

// Carries out currentAbility according to its kind. The shared pointer copy keeps the preset alive
// even if an event listener changes currentAbility during the call.
void CreatureAiSystem::CreateProjectileAttack() {
    const std::shared_ptr<CreatureAiPreset> ability = currentAbility;
    const int32_t kind = ability ? ability->abilityKind : -1;
    if (kind == static_cast<int32_t>(AbilityKind::Projectile) && !rangedAbilities.empty()) {
        LaunchProjectile(*ability);
        return;
    }
    // A heal that arrives while its cooldown still runs skips this branch and ends at the last
    // line, which just clears the pending flag.
    if (kind == static_cast<int32_t>(AbilityKind::Heal) && !lowHealthAbilities.empty() && !lowHealthCooldownActive) {
        engine::GameObject* effect =
            PrefabPool::SpawnWithLifetime(ability->projectilePrefab, transform()->position(),
                                          engine::Quaternion::identity(), ability->projectileLifetime);
        if (ability->healOverTime == 1) {
            if (events) events->StartHealOverTime(ability);
        } else if (ability->healOverTime == 0) {
            // The sum is capped at maxHealth: 90 health plus a heal of 25 with a maximum of 100
            // gives 100.
            health = std::min(health + ability->healAmount, maxHealth);
            CombatTextManager* texts = CombatTextManager::Instance.get();
            if (texts && !(texts->settings && texts->settings->combatTextTargets == 1))
                texts->CreateCombatText(ability->healAmount, aimPoint ? aimPoint->position() : transform()->position(),
                                        false, true);
        }
        onHealEvent.Invoke();
        if (effect && sharedPoolParent) effect->transform()->setParent(sharedPoolParent->transform());
        if (events) events->PlaySoundClip(ability->launchSound);
        // Starts the cooldown that Update counts down. The timer must restart from zero here, or
        // time left over from an earlier heal would shorten the wait.
        lowHealthCooldownSeconds = ability->cooldownSeconds;
        lowHealthCooldownTimer = 0.f;
        lowHealthCooldownActive = true;
        rangedAbilityPending = false;
        return;
    }
    if (kind == static_cast<int32_t>(AbilityKind::Summon)) return; // not released here yet: stays pending
    rangedAbilityPending = false;
}

// Applies one melee hit to currentTarget. It gives up without a target or an enabled agent, rolls
// the damage, tests reach, then hands the damage to the component that fits targetType. A hit that
// fails the reach test returns early, so onAttackEvent is not raised for it.
void CreatureAiSystem::MeleeDamage() {
    if (animator) animator->ResetTrigger(CreatureTexts::HitParam);
    engine::Transform* target = currentTarget.get();
    if (!target || !agent || !agent->enabled()) return;
    if (obstructedShotResponse != 0 || attackType == AttackType::Melee) agent->SetDestination(target->position());
    // Reach is measured on the ground plane and height apart from it, so a target on a ledge
    // straight above has a distance near 0 but can still fail the height test.
    engine::Vector3 flat = target->position() - transform()->position();
    flat.y = 0.f;
    const float distance = flat.magnitude();
    const float height = aimPoint ? std::fabs(target->position().y - aimPoint->position().y)
                                  : std::fabs(target->position().y - transform()->position().y);
    // Must come before the damage calls below, which read attackDamage and criticalHit. It also
    // runs for a swing that then misses.
    SelectNextAttack();
    if (switchingAttackType) return;
    if (attackType == AttackType::Melee && (distance > attackDistance || height > maxMeleeHeightDifference ||
                                            GetAngleToTarget() > static_cast<float>(meleeHitAngle)))
        return;

    if (targetType == TargetType::Creature) {
        if (CreatureAiSystem* victim = targetSystem.get()) {
            victim->Damage(attackDamage, TargetType::Creature, transform(), meleeDeathForce, criticalHit);
            onAttackHitEvent.Invoke();
            // The victim's state is read after Damage, because that call can drop the block or
            // start the death. The hit sounds are left out for a victim that is blocking or dead
            // by then.
            if (victim->notBlocking != 0 && !victim->dead && events) {
                if (criticalHit) {
                    onCriticalHitEvent.Invoke();
                    if (!criticalHitSounds.empty()) events->PlayCriticalHitSound();
                    else events->PlayMeleeHitSound();
                } else {
                    events->PlayMeleeHitSound();
                }
            }
        }
    } else if (targetType == TargetType::TargetObject || targetType == TargetType::Player) {
        engine::GameObject* victim = target->gameObject();
        if (targetType == TargetType::TargetObject) {
            // The component that takes the damage is added on the first hit, so a target needs no
            // preparation to be hurt.
            auto* health = victim->GetComponent<TargetHealth>();
            if (!health) health = victim->AddComponent<TargetHealth>();
            health->Damage(attackDamage, transform(), criticalHit);
        } else {
            auto* bridge = victim->GetComponent<TargetDamageBridge>();
            if (!bridge) bridge = victim->AddComponent<TargetDamageBridge>();
            bridge->Damage(attackDamage, transform(), this, criticalHit);
        }
        if (criticalHit) onCriticalHitEvent.Invoke();
        onAttackHitEvent.Invoke();
        if (events) {
            if (criticalHit && !criticalHitSounds.empty()) events->PlayCriticalHitSound();
            else events->PlayMeleeHitSound();
        }
    }

    // The target is tested again because the damage calls and event listeners above may have
    // cleared it, and the effect needs its position.
    if (attackType == AttackType::Melee && lastMeleeAttackIndex >= 0 &&
        lastMeleeAttackIndex < static_cast<int32_t>(meleeAttacks.size()) && currentTarget) {
        const auto& effect = meleeAttacks[static_cast<size_t>(lastMeleeAttackIndex)].impactEffect;
        if (effect && targetType == TargetType::Creature && targetSystem && !targetSystem->dead) {
            const engine::Vector3 at =
                targetSystem->aimPoint ? targetSystem->aimPoint->position() : currentTarget->position();
            PrefabPool::SpawnWithLifetime(effect, at, engine::Quaternion::identity(), 2.f);
        } else if (effect && targetType != TargetType::Creature) {
            // Raises the effect by half the target's local y scale: a scale of 2 puts it 1 unit
            // above the target's position.
            const engine::Vector3 at =
                currentTarget->position() + engine::Vector3{0.f, currentTarget->localScale().y * 0.5f, 0.f};
            PrefabPool::SpawnWithLifetime(effect, at, engine::Quaternion::identity(), 2.f);
        }
    }
    onAttackEvent.Invoke();
}

} // namespace lh::creatures
