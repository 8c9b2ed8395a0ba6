// The creature's attack lists, their pick state, the damage roll and the attack distances.
#pragma once

#include <memory>
#include <vector>

#include "creature_ai/core/CreatureEnums.h"
#include "creature_ai/core/CreatureRows.h"
#include "platform/math/Vector3.h"

namespace lh::creatures {

class CreatureAiPreset;

// Holds tunable settings side by side with values that change during play, such as cursors, timers
// and flags.
struct CreatureAttackSettings {
    std::vector<AttackVariant> meleeAttacks;
    VariantPickMode meleeAttackPickMode = VariantPickMode::Sequential;
    int32_t meleeAttackCursor = 0;
    int32_t lastMeleeAttackIndex = 0;
    std::vector<AttackVariant> secondaryAttacks;
    VariantPickMode secondaryAttackPickMode = VariantPickMode::Sequential;
    int32_t secondaryAttackCursor = 0;
    int32_t lastSecondaryAttackIndex = 0;
    std::vector<AbilityVariant> rangedAbilities;
    std::vector<AbilityVariant> lowHealthAbilities;
    std::vector<AbilityVariant> summonAbilities;
    VariantPickMode rangedAbilityPickMode = VariantPickMode::Sequential;
    VariantPickMode lowHealthAbilityPickMode = VariantPickMode::Sequential;
    VariantPickMode summonAbilityPickMode = VariantPickMode::Sequential;
    int32_t rangedAbilityCursor = 0;
    int32_t lowHealthAbilityCursor = 0;
    int32_t summonAbilityCursor = 0;
    int32_t attackAnimationNumber = 0;
    int32_t secondaryAttackAnimationNumber = 0;
    int32_t lastAttackList = 0; // 0 list 1, 1 list 2
    std::shared_ptr<CreatureAiPreset> currentAbility;
    int32_t randomAttackDamage = 1;
    int32_t attackDamage = 5;
    int32_t criticalHitsEnabled = 0;
    int32_t criticalHitChance = 15;
    float criticalHitMultiplier = 2.f;
    bool criticalHit = false;
    // The distance in force. UpdateAttackTypeSwitch copies the melee or ranged value into it and
    // into the agent's stopping distance; retreatTriggerDistance below is handled alike. The
    // defaults match melee.
    float attackDistance = 4.f;
    float meleeAttackDistance = 4.f;
    float rangedAttackDistance = 25.f;
    float retreatTriggerDistance = 2.f;
    float meleeRetreatTriggerDistance = 2.f;
    float rangedRetreatTriggerDistance = 5.f;
    // Only the value 1 turns switching by distance on.
    int32_t switchAttackTypeByDistance = 0;
    int32_t attackTypeSwitchDistance = 7;
    int32_t attackTypeSwitchCooldown = 5;
    // True from the choice of a new type until its distances are applied; meanwhile the move
    // methods do not apply their usual walk or run speed.
    bool switchingAttackType = false;
    bool attackTypeSwitchCooling = false;
    bool reverseSwitchToMelee = false;
    bool reverseSwitchToRanged = false;
    int32_t meleeHitAngle = 75;
    // Degrees to either side of forward, as the measured angle has no sign: 45 covers a cone of
    // 90.
    int32_t rangedAttackAngle = 45;
    // Refreshed by GetAngleToTarget only for a ranged creature with a target; otherwise it keeps
    // its last value.
    bool targetInRangedAngle = false;
    float maxMeleeHeightDifference = 5.f;
    int32_t obstructedShotResponse = 0;
    // Set back to 0 when the attack type switches, so the wait for the next attack starts over.
    float attackTimer = 0.f;
    float attackDelay = 1.f;
    int32_t attackDelayMin = 1;
    int32_t attackDelayMax = 3;
    engine::Vector3 lastTargetPosition;
    float factionRecheckTimer = 0.f;
    int32_t summonerKeepsCount = 1;
    int32_t maxSummoned = 1;
    // Raised by ReleaseSummon only when the spawned object carries a CreatureAiSystem.
    int32_t summonedCount = 0;
    int32_t lowHealthThreshold = 30;
    bool lowHealthCooldownActive = false;
    int32_t lowHealthCooldownSeconds = 8;
    float lowHealthCooldownTimer = 0.f;
    // LaunchProjectile clears this even when no projectile could be spawned.
    bool rangedAbilityPending = false;
    engine::Vector3 abilityAimPoint;
};

} // namespace lh::creatures
