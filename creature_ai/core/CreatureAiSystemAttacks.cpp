// The damage roll of the attack in progress.
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

namespace lh::creatures {

void CreatureAiSystem::SelectNextAttack() {
    const AttackVariant* row = nullptr;
    if (lastAttackList == 0 && lastMeleeAttackIndex >= 0 &&
        lastMeleeAttackIndex < static_cast<int32_t>(meleeAttacks.size()))
        row = &meleeAttacks[static_cast<size_t>(lastMeleeAttackIndex)];
    else if (lastAttackList == 1 && lastSecondaryAttackIndex >= 0 &&
             lastSecondaryAttackIndex < static_cast<int32_t>(secondaryAttacks.size()))
        row = &secondaryAttacks[static_cast<size_t>(lastSecondaryAttackIndex)];
    if (!row) return;
    // Integer ranges exclude the upper bound; equal bounds give that value.
    attackDamage = randomAttackDamage == 1 ? engine::Random::Range(row->minDamage, row->maxDamage) : row->minDamage;
    if (criticalHitsEnabled == 1 && attackType == AttackType::Melee) {
        const int roll = engine::Mathf::RoundToInt(engine::Random::value() * 100.f);
        criticalHit = criticalHitChance >= roll;
        if (criticalHit)
            attackDamage = engine::Mathf::RoundToInt(static_cast<float>(attackDamage) * criticalHitMultiplier);
    }
}

} // namespace lh::creatures
