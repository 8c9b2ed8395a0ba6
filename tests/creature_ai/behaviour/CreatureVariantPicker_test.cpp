// The variant picker: sequential cursors, weighted draws at the edges (a draw of exactly 1.0),
// uniform picks, empty lists, unknown modes and a list shortened below its cursor.
#include "tests/support/EngineTest.h"

#include <memory>
#include <vector>

#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/behaviour/CreatureVariantPicker.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/math/Random.h"

namespace {

using namespace lh::creatures;
using engine::Random;

// A generator state whose next value() is exactly 1.0: with s0 = 0 the next word is
// s3 ^ (s3 >> 19), and 0x7FFFF0 ^ 0xF has all 23 low bits set.
Random::State StateDrawingOne() {
    const Random::State one{0u, 0u, 0u, 0x7FFFF0u};
    Random::setState(one);
    // value() moves the generator on, so the caller gets the saved constant and has to pass it to
    // setState again before the draw that should be 1.0. The check is EXPECT because ASSERT needs
    // a function that returns void.
    EXPECT_EQ(Random::value(), 1.f);
    return one;
}

// Each test gets a new creature. Attacks replaces only the list, so the cursor, the pick mode and
// the last results carry over from one call to the next within a test; the shortened-list test
// depends on that.
class VariantPickerTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        creature = engine::GameObject::Create("Wolf")->AddComponent<CreatureAiSystem>();
    }
    void Attacks(std::vector<int32_t> weights) {
        creature->meleeAttacks.clear();
        for (size_t i = 0; i < weights.size(); ++i) {
            AttackVariant row;
            // Animation numbers start at 10 so that they differ from the indices: entry 1 plays
            // animation 11, and a picker that mixed the two up would be caught.
            row.animationNumber = static_cast<int32_t>(10 + i);
            row.weight = weights[i];
            creature->meleeAttacks.push_back(row);
        }
    }
    // Returns the field the picker writes, not a return value. If a pick writes nothing, the index
    // from before comes back, so a result of 0 alone does not prove that entry 0 was chosen.
    int32_t Pick() {
        CreatureVariantPicker::PickFromList1(*creature);
        return creature->lastMeleeAttackIndex;
    }
    CreatureAiSystem* creature = nullptr;
};

TEST_F(VariantPickerTest, SequentialWalksTheListAndWrapsItsCursor) {
    Attacks({25, 25, 25});
    std::vector<int32_t> picks, cursors;
    for (int i = 0; i < 5; ++i) {
        picks.push_back(Pick());
        // Read after the pick, so it is the index of the next entry. It wraps as it is stored:
        // after entry 2 of three the cursor is already 0, not 3.
        cursors.push_back(creature->meleeAttackCursor);
    }
    EXPECT_EQ(picks, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(cursors, (std::vector<int32_t>{1, 2, 0, 1, 2}));
    EXPECT_EQ(creature->attackAnimationNumber, 11);
    EXPECT_EQ(creature->lastAttackList, 0);
}

TEST_F(VariantPickerTest, AListShortenedBelowItsCursorStartsAgainAtZero) {
    Attacks({25, 25, 25});
    Pick();
    Pick(); // cursor 2
    // The cursor stays at 2 while the valid indices are now 0 and 1. The next pick has to notice
    // this before it reads the list; it takes entry 0 and leaves the cursor at 1.
    Attacks({25, 25});
    EXPECT_EQ(Pick(), 0);
    EXPECT_EQ(creature->meleeAttackCursor, 1);
}

// The draw is scaled by the total and each weight that is not above it is subtracted. For {-5, 10,
// 5} a draw of 1.0 starts at 10, becomes 15 after -5 and 5 after 10; 5 is not above 5, so the walk
// runs out and the last entry is taken.
TEST_F(VariantPickerTest, WeightedTakesTheFirstWeightAboveTheDrawAndADrawOfOnePassesThemAll) {
    creature->meleeAttackPickMode = VariantPickMode::Weighted;
    const Random::State one = StateDrawingOne();
    struct Case {
        std::vector<int32_t> weights;
        bool drawOne;
        int32_t expected;
    };
    const std::vector<Case> cases{
        {{0, 10, 0}, false, 1}, {{0, 10, 0}, true, 2}, // 1.0 walks past all three
        {{5, 5, 0}, true, 2},                          // the weight-0 last entry wins
        {{0, 0, 0}, false, 2},                         // all zero: the last
        {{-5, 10, 5}, true, 2},                        // negatives lower the total and are subtracted
    };
    for (const Case& c : cases) {
        Attacks(c.weights);
        Random::InitState(7); // the one-drawing state is degenerate: its later draws repeat 1.0
        // For the seeded cases the answer must hold for whatever is drawn, so twenty different
        // draws are tried. With {0, 10, 0} even a draw of 0 skips the first entry, because 0 is
        // not above 0.
        for (int i = 0; i < 20; ++i) {
            // Set again before each pick, since the pick itself advances the state.
            if (c.drawOne) Random::setState(one);
            EXPECT_EQ(Pick(), c.expected);
        }
    }
    EXPECT_EQ(creature->meleeAttackCursor, 0); // only sequential picks move it
}

TEST_F(VariantPickerTest, PickWeightedIndexIsTheSameWalkAsAFloat) {
    const std::vector<float> weights{0.f, 10.f, 0.f};
    EXPECT_EQ(CreatureVariantPicker::PickWeightedIndex(weights), 1.f);
    // StateDrawingOne has already used up the draw it checks, so its state is put back here to
    // make the next draw 1.0 again.
    Random::setState(StateDrawingOne());
    EXPECT_EQ(CreatureVariantPicker::PickWeightedIndex(weights), 2.f);
    // An empty list has no last entry to fall back on, so the result is -1 and callers must test
    // for it before using it as an index.
    EXPECT_EQ(CreatureVariantPicker::PickWeightedIndex({}), -1.f);
}

TEST_F(VariantPickerTest, RandomIsUniformAndAOneEntryListAlwaysGivesIt) {
    creature->meleeAttackPickMode = VariantPickMode::Random;
    Attacks({25});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Pick(), 0);
    Attacks({1, 1, 1, 1});
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) ++seen[static_cast<size_t>(Pick())];
    // Four entries share 400 picks, about 100 each. The bound of 60 lies more than four standard
    // deviations lower, so a uniform picker has ample room while a neglected entry still fails.
    for (int count : seen) EXPECT_GT(count, 60);
}

TEST_F(VariantPickerTest, EmptyListsAndUnknownModesLeaveTheResultsAlone) {
    // Both fields start at values the picks would not leave by chance: the marker must change from
    // 1 to 0, and 42 must survive.
    creature->lastAttackList = 1;
    creature->attackAnimationNumber = 42;
    CreatureVariantPicker::PickFromList1(*creature); // empty: only the list marker
    EXPECT_EQ(creature->lastAttackList, 0);
    EXPECT_EQ(creature->attackAnimationNumber, 42);
    CreatureVariantPicker::PickFromList2(*creature);
    EXPECT_EQ(creature->lastAttackList, 1);
    CreatureVariantPicker::PickFromList3(*creature);
    EXPECT_EQ(creature->attackAnimationNumber, 42);
    EXPECT_EQ(creature->currentAbility, nullptr);

    Attacks({25, 25});
    // The cast makes a mode value that the picker has no branch for. The list is filled this time,
    // so it is the mode and not an empty list that leaves the fields alone.
    creature->meleeAttackPickMode = static_cast<VariantPickMode>(3);
    Pick();
    EXPECT_EQ(creature->attackAnimationNumber, 42);
    EXPECT_EQ(creature->lastMeleeAttackIndex, 0);
}

TEST_F(VariantPickerTest, AbilityListsWriteTheAbilityAndItsAnimation) {
    auto heal = std::make_shared<CreatureAiPreset>("Heal");
    auto bolt = std::make_shared<CreatureAiPreset>("Bolt");
    // Each ability row holds the preset, its animation number and its weight. With two rows, two
    // sequential picks bring this list's cursor back to 0.
    creature->lowHealthAbilities = {{heal, 3, 25}, {bolt, 4, 25}};
    creature->secondaryAttacks = {{7, 5, 5, 25, nullptr}};
    CreatureVariantPicker::PickFromList4(*creature);
    EXPECT_EQ(creature->currentAbility, heal);
    EXPECT_EQ(creature->attackAnimationNumber, 3);
    CreatureVariantPicker::PickFromList4(*creature);
    EXPECT_EQ(creature->currentAbility, bolt);
    EXPECT_EQ(creature->lowHealthAbilityCursor, 0);
    EXPECT_EQ(creature->rangedAbilityCursor, 0);
    CreatureVariantPicker::PickFromList2(*creature);
    EXPECT_EQ(creature->secondaryAttackAnimationNumber, 7);
    // Still 4 from the Bolt pick: the second list writes its animation to a field of its own and
    // does not disturb this one.
    EXPECT_EQ(creature->attackAnimationNumber, 4);
}

TEST(CreatureAiPresetTest, ANewAssetIsADirectFiveDamageProjectileWithoutExtras) {
    const CreatureAiPreset preset;
    EXPECT_EQ(preset.abilityKind, static_cast<int32_t>(AbilityKind::Projectile));
    EXPECT_EQ(preset.flightMode, static_cast<int32_t>(ProjectileFlightMode::Direct));
    EXPECT_EQ(preset.damage, 5);
    EXPECT_EQ(preset.critChance, 6.25f);
    EXPECT_EQ(preset.speed, 30);
    EXPECT_EQ(preset.colliderRadius, 0.05f);
    EXPECT_EQ(preset.projectileLifetime, 5.f);
    EXPECT_FALSE(preset.dotName.empty());
    // These switches are integers, with 0 as off. The loop sees copies, so a failure does not tell
    // which field was set.
    for (int32_t off : {preset.impactEffectEnabled, preset.impactSoundEnabled, preset.dotEnabled, preset.healOverTime,
                        preset.tickEffectEnabled, preset.tickSoundEnabled, preset.launchSoundEnabled,
                        preset.critEnabled, preset.launchEffectEnabled, preset.stickMode})
        EXPECT_EQ(off, 0);
    EXPECT_EQ(preset.projectilePrefab, nullptr);
}

} // namespace
