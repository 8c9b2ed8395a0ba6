// Picks a creature's next attack or ability from one of its five lists by the list's own mode
// (weighted, sequential or random) and writes the pick back into the creature.
#pragma once

#include <span>

namespace lh::creatures {

class CreatureAiSystem;

class CreatureVariantPicker {
public:
    // Melee attacks: lastAttackList = 0 (even for an empty list), attackAnimationNumber.
    static void PickFromList1(CreatureAiSystem& creature);
    // Secondary attacks: lastAttackList = 1 (even for an empty list), secondaryAttackAnimationNumber.
    static void PickFromList2(CreatureAiSystem& creature);
    // Ranged, low-health and summon abilities: currentAbility and attackAnimationNumber.
    static void PickFromList3(CreatureAiSystem& creature);
    static void PickFromList4(CreatureAiSystem& creature);
    static void PickFromList5(CreatureAiSystem& creature);

    // The weighted choice alone: the first weight above a draw in [0, total], else the last index.
    static float PickWeightedIndex(std::span<const float> weights);
};

} // namespace lh::creatures
