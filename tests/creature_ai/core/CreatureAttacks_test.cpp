// Melee hits through the attack animation event: reach, height and angle, the damage roll, the
// critical hit and the impact effect.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "platform/math/Random.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Delivers attack and heal releases by hand, without waiting for an animation, and reads the
// result from health values and event counters. Fight spawns the wolf and the deer and links them
// as attacker and target; Hit then sends the message that the attack clip would send. The healing
// tests reuse the same pair but turn the wolf into a ranged creature with a heal as its current
// ability, released by message or by a direct call. The counters belong to the fixture, so a test
// that fights several times has to clear them itself.
class CreatureAttacksTest : public CreatureWorld {
protected:
    // A melee wolf at the centre facing +z, its target a deer with 100 health at `victimAt`.
    void Fight(engine::Vector3 victimAt, int minDamage = 5, int maxDamage = 5) {
        wolf = Spawn([&](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Aggressive;
            c.attackType = AttackType::Melee;
            c.meleeAttacks = {AttackVariant{}};
            c.meleeAttacks[0].minDamage = minDamage;
            c.meleeAttacks[0].maxDamage = maxDamage;
            c.meleeAttacks[0].impactEffect = impact;
        });
        // The deer is spawned at floor height and only then moved to the full position, so a case
        // can hold it in the air.
        deer = Spawn(CreaturePrefab({}, "Deer"), {victimAt.x, 0.f, victimAt.z});
        deer->transform()->setPosition(victimAt);
        deer->maxHealth = deer->health = 100;
        // Target, target record and target type are set together by hand, so a hit does not depend
        // on detection having found the deer first.
        wolf->currentTarget = deer->transform();
        wolf->targetSystem = deer;
        wolf->targetType = TargetType::Creature;
        // The listeners sit on this wolf alone, so a wolf from a later Fight needs its own and
        // gets it here.
        wolf->onAttackEvent.AddListener([this] { ++attacks; });
        wolf->onCriticalHitEvent.AddListener([this] { ++criticals; });
    }
    // The hit as the attack clip delivers it.
    void Hit() { ASSERT_TRUE(wolf->SendMessage(T::MeleeHitEvent)); }

    int impacts = 0;
    // The callback counts the impact effects made from this prefab, so one landed hit raises the
    // count by one.
    std::shared_ptr<engine::Prefab> impact =
        std::make_shared<engine::Prefab>("Impact", [this](engine::GameObject&) { ++impacts; });
    CreatureAiSystem* wolf = nullptr;
    CreatureAiSystem* deer = nullptr;
    int attacks = 0;
    int criticals = 0;
};

TEST_F(CreatureAttacksTest, AMeleeHitLandsOnlyWithinReachHeightAndAngle) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        bool switching;
        bool hits;
    };
    // The wolf stands at z 30, so z 34 is exactly 4 away, the default attack distance, and still
    // hits: the bound is inclusive. The deer at x 33 is only 3 away but 90 degrees off the wolf's
    // +z facing, so the angle alone rejects it.
    const std::vector<Case> cases{
        {"4.0 ahead", {30.f, 0.f, 34.f}, false, true},
        {"4.5 ahead misses silently", {30.f, 0.f, 34.5f}, false, false},
        {"6 up misses", {30.f, 6.f, 32.f}, false, false},
        {"beside, past the hit angle", {33.f, 0.f, 30.f}, false, false},
        {"while switching attack type", {30.f, 0.f, 32.f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attacks = impacts = 0;
        Fight(c.at);
        wolf->switchingAttackType = c.switching;
        Hit();
        EXPECT_EQ(deer->health, c.hits ? 95 : 100);
        EXPECT_EQ(attacks, c.hits ? 1 : 0);
        EXPECT_EQ(impacts, c.hits ? 1 : 0);
        if (c.hits) {
            EXPECT_EQ(deer->currentTarget.get(), wolf->transform()); // the deer fights back
        }
        // Both creatures are destroyed and a frame passes before the next case, so that the next
        // pair does not share the floor with the old one.
        engine::Object::Destroy(wolf->gameObject());
        engine::Object::Destroy(deer->gameObject());
        Step();
    }
}

TEST_F(CreatureAttacksTest, TheDamageRollExcludesTheUpperBoundAndACriticalHitRounds) {
    Fight({30.f, 0.f, 32.f}, 3, 6);
    std::set<int> seen;
    // If the three values are equally likely, 60 rolls miss one of them less than once in a
    // billion runs.
    for (int i = 0; i < 60; ++i) {
        const int before = deer->health;
        Hit();
        seen.insert(before - deer->health);
        // Refilled after each hit: 60 hits of at least 3 would take 180 from a deer that has 100,
        // and it would die on the way.
        deer->health = 100;
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(criticals, 0);

    // Equal bounds remove the roll and a chance of 100 removes the luck, so the multiplier alone
    // decides the result: 5 times 2.5 is 12.5.
    wolf->meleeAttacks[0].minDamage = wolf->meleeAttacks[0].maxDamage = 5;
    wolf->criticalHitsEnabled = 1;
    wolf->criticalHitChance = 100;
    wolf->criticalHitMultiplier = 2.5f;
    Hit();
    EXPECT_EQ(deer->health, 88); // 12.5 rounds to the even 12
    EXPECT_TRUE(wolf->criticalHit);
    EXPECT_EQ(criticals, 1);
}

TEST_F(CreatureAttacksTest, AHealReleaseCapsAtFullHealthAndStartsItsCooldown) {
    Fight({30.f, 0.f, 32.f});
    auto heal = std::make_shared<CreatureAiPreset>();
    heal->abilityKind = static_cast<int32_t>(AbilityKind::Heal);
    heal->healAmount = 5;
    heal->cooldownSeconds = 7;
    wolf->attackType = AttackType::Ranged;
    wolf->lowHealthAbilities = {AbilityVariant{heal}};
    wolf->currentAbility = heal;
    int heals = 0;
    wolf->onHealEvent.AddListener([&] { ++heals; });
    // 13 plus 5 would be 18, so the expected 15 shows the cap at the wolf's default maximum.
    wolf->health = 13;
    wolf->rangedAbilityPending = true;
    ASSERT_TRUE(wolf->SendMessage(T::RangedHitEvent));
    EXPECT_EQ(wolf->health, 15);
    EXPECT_TRUE(wolf->lowHealthCooldownActive);
    EXPECT_EQ(wolf->lowHealthCooldownSeconds, 7);
    EXPECT_FALSE(wolf->rangedAbilityPending);
    EXPECT_EQ(heals, 1);

    // On cooldown, with no heal list, or with no ability at all, a release only clears the flag.
    struct Case {
        const char* what;
        bool cooldown;
        bool list;
        bool ability;
    };
    // Each row breaks a single condition and leaves the others in order, so a heal that slipped
    // through would point to the one check that failed.
    for (const Case& c : std::vector<Case>{
             {"cooldown", true, true, true}, {"no list", false, false, true}, {"no ability", false, true, false}}) {
        SCOPED_TRACE(c.what);
        wolf->health = 10;
        wolf->lowHealthCooldownActive = c.cooldown;
        wolf->lowHealthAbilities.clear();
        if (c.list) wolf->lowHealthAbilities = {AbilityVariant{heal}};
        wolf->currentAbility = c.ability ? heal : nullptr;
        wolf->rangedAbilityPending = true;
        wolf->CreateProjectileAttack();
        EXPECT_EQ(wolf->health, 10);
        EXPECT_FALSE(wolf->rangedAbilityPending);
        // Still the one heal from the first release, since the counter is not cleared between the
        // cases.
        EXPECT_EQ(heals, 1);
    }
}

TEST_F(CreatureAttacksTest, HealingOverTimeTicksEverySecondAndEndsWithDeath) {
    Fight({30.f, 0.f, 32.f});
    auto heal = std::make_shared<CreatureAiPreset>();
    heal->abilityKind = static_cast<int32_t>(AbilityKind::Heal);
    heal->healOverTime = 1;
    heal->healAmount = 2;
    heal->duration = 8;
    wolf->attackType = AttackType::Ranged;
    wolf->lowHealthAbilities = {AbilityVariant{heal}};
    wolf->currentAbility = heal;
    wolf->health = 10;
    wolf->CreateProjectileAttack();
    EXPECT_EQ(wolf->health, 10);
    // Frames are about a sixtieth of a second, so 65 of them pass the first one-second tick but
    // not the second.
    Step(65);
    EXPECT_EQ(wolf->health, 12);
    // Three ticks go 10, 12, 14, 16, which oversteps the maximum of 15.
    Step(200);
    EXPECT_EQ(wolf->health, 15); // 16 clamped when the routine ends

    wolf->health = 4;
    // Cleared by hand, because a release on cooldown heals nothing and the check after the kill
    // would then prove nothing.
    wolf->lowHealthCooldownActive = false;
    wolf->CreateProjectileAttack();
    wolf->events->Kill();
    // Taken right after the kill, which leaves health far below zero; 130 more frames cover two
    // ticks, and a routine still running would raise it.
    const int dead = wolf->health;
    Step(130);
    EXPECT_EQ(wolf->health, dead);
}

} // namespace
