// One pick algorithm for all five lists; the lists differ only in their fields.
#include "creature_ai/behaviour/CreatureVariantPicker.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/math/Random.h"

namespace lh::creatures {
namespace {

// Draws r in [0, total] and walks the weights; a draw of the whole total passes every entry.
template <class Weights> int32_t WeightedIndex(int32_t count, Weights weightAt) {
    float total = 0.f;
    for (int32_t i = 0; i < count; ++i) total += weightAt(i);
    float r = engine::Random::value() * total;
    for (int32_t i = 0; i < count; ++i) {
        const float w = weightAt(i);
        if (w > r) return i;
        r -= w;
    }
    return count - 1;
}

// The chosen index, or none for an empty list or an unknown mode. A sequential cursor past the end
// (the list was shortened) wraps to 0 before it is read.
template <class Row>
std::optional<int32_t> Choose(const std::vector<Row>& rows, VariantPickMode mode, int32_t& cursor) {
    const auto count = static_cast<int32_t>(rows.size());
    if (count < 1) return std::nullopt;
    switch (mode) {
    case VariantPickMode::Weighted:
        return WeightedIndex(count, [&](int32_t i) { return static_cast<float>(rows[static_cast<size_t>(i)].weight); });
    case VariantPickMode::Sequential: {
        if (cursor < 0 || cursor >= count) cursor = 0;
        const int32_t chosen = cursor;
        if (++cursor == count) cursor = 0;
        return chosen;
    }
    case VariantPickMode::Random: return engine::Random::Range(0, count);
    }
    return std::nullopt;
}

void PickAbility(CreatureAiSystem& c, const std::vector<AbilityVariant>& rows, VariantPickMode mode, int32_t& cursor) {
    std::optional<int32_t> chosen = Choose(rows, mode, cursor);
    if (!chosen) return;
    const AbilityVariant& row = rows[static_cast<size_t>(*chosen)];
    c.currentAbility = row.ability;
    c.attackAnimationNumber = row.animationNumber;
}

} // namespace

void CreatureVariantPicker::PickFromList1(CreatureAiSystem& c) {
    c.lastAttackList = 0;
    std::optional<int32_t> chosen = Choose(c.meleeAttacks, c.meleeAttackPickMode, c.meleeAttackCursor);
    if (!chosen) return;
    c.lastMeleeAttackIndex = *chosen;
    c.attackAnimationNumber = c.meleeAttacks[static_cast<size_t>(*chosen)].animationNumber;
}

void CreatureVariantPicker::PickFromList2(CreatureAiSystem& c) {
    c.lastAttackList = 1;
    std::optional<int32_t> chosen = Choose(c.secondaryAttacks, c.secondaryAttackPickMode, c.secondaryAttackCursor);
    if (!chosen) return;
    c.lastSecondaryAttackIndex = *chosen;
    c.secondaryAttackAnimationNumber = c.secondaryAttacks[static_cast<size_t>(*chosen)].animationNumber;
}

void CreatureVariantPicker::PickFromList3(CreatureAiSystem& c) {
    PickAbility(c, c.rangedAbilities, c.rangedAbilityPickMode, c.rangedAbilityCursor);
}

void CreatureVariantPicker::PickFromList4(CreatureAiSystem& c) {
    PickAbility(c, c.lowHealthAbilities, c.lowHealthAbilityPickMode, c.lowHealthAbilityCursor);
}

void CreatureVariantPicker::PickFromList5(CreatureAiSystem& c) {
    PickAbility(c, c.summonAbilities, c.summonAbilityPickMode, c.summonAbilityCursor);
}

float CreatureVariantPicker::PickWeightedIndex(std::span<const float> weights) {
    const auto count = static_cast<int32_t>(weights.size());
    if (count < 1) return -1.f;
    return static_cast<float>(WeightedIndex(count, [&](int32_t i) { return weights[static_cast<size_t>(i)]; }));
}

} // namespace lh::creatures
