// Summoning through the ranged attack's release: the follower it brings, recruited with its
// leader's factions and set moving 0.9 s later, the limit of living summons, the releases that
// cannot summon, and the summoned lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/events_and_effects/SummonedLifetime.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// SetUp builds a ranged leader with one summon ability and room for one summon. Release then puts
// the leader in the state just before a shot and fires it, so the tests need no target and no
// attack animation. They change the shared preset before calling Release, and step frames
// afterwards to reach the delayed parts of the recruitment.
class CreatureSummonTest : public CreatureWorld {
protected:
    void SetUp() override {
        // The world has to exist before the leader can be spawned into it.
        CreatureWorld::SetUp();
        summon = std::make_shared<CreatureAiPreset>();
        summon->abilityKind = static_cast<int32_t>(AbilityKind::Summon);
        summon->summonRadius = 3;
        // Ends up as the lifetime, in seconds, of the creature that is summoned.
        summon->duration = 20;
        summon->summonPrefab = CreaturePrefab(
            [](CreatureAiSystem& s) {
                s.gameObject()->setTag(std::string(T::CreatureTag));
                s.behaviourKind = BehaviourKind::Follower;
            },
            "Imp");
        leader = Spawn([&](CreatureAiSystem& s) {
            s.gameObject()->setTag(std::string(T::CreatureTag));
            s.behaviourKind = BehaviourKind::Aggressive;
            s.attackType = AttackType::Ranged;
            s.faction = 2;
            s.factionRelations = {{1, static_cast<int32_t>(Relation::Enemy)},
                                  {3, static_cast<int32_t>(Relation::Friendly)}};
            s.summonAbilities = {AbilityVariant{summon}};
            s.maxSummoned = 1;
        });
        // Keeps the leader from finding targets by itself, so that only the tests drive it.
        leader->detection->setEnabled(false);
        Step();
    }
    // The creature the release brought, if any.
    CreatureAiSystem* Release() {
        leader->currentAbility = summon;
        leader->rangedAbilityPending = true;
        // The release hands back no creature, so the newcomer is found by comparing the creatures
        // before and after it.
        const auto before = engine::FindObjectsOfType<CreatureAiSystem>();
        leader->CreateProjectileAttack();
        for (auto* s : engine::FindObjectsOfType<CreatureAiSystem>())
            if (std::find(before.begin(), before.end(), s) == before.end()) return s;
        return nullptr;
    }

    std::shared_ptr<CreatureAiPreset> summon;
    CreatureAiSystem* leader = nullptr;
};

TEST_F(CreatureSummonTest, ASummonFollowsItsLeaderWithBothFactionListsAndMovesAfterNineTenths) {
    CreatureAiSystem* imp = Release();
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(leader->rangedAbilityPending);
    // The count rises at the release itself, before the recruitment has run.
    EXPECT_EQ(leader->summonedCount, 1);
    EXPECT_TRUE(imp->agent->isStopped());
    auto* lifetime = imp->GetComponent<SummonedLifetime>();
    ASSERT_NE(lifetime, nullptr);
    EXPECT_EQ(lifetime->lifetime, 20);
    // Each axis is checked separately, since the radius of 3 bounds x and z on their own; a corner
    // position may be about 4.24 away.
    const engine::Vector3 offset = imp->transform()->position() - leader->transform()->position();
    EXPECT_LE(std::abs(offset.x), 3.01f);
    EXPECT_LE(std::abs(offset.z), 3.01f);

    // The leader's link and factions arrive a moment after the release, so they are read only now.
    Step(7); // 0.1 s
    EXPECT_EQ(imp->summoner.get(), leader);
    EXPECT_EQ(imp->followTarget.get(), leader->transform());
    EXPECT_EQ(imp->faction, 2);
    EXPECT_EQ(imp->factionRelationIds, leader->factionRelationIds);
    EXPECT_EQ(imp->factionRelationValues, leader->factionRelationValues);
    EXPECT_EQ(imp->combatState, 1);
    EXPECT_TRUE(imp->agent->isStopped());
    Step(46); // 0.88 s
    EXPECT_TRUE(imp->agent->isStopped());
    // 53 frames are 0.88 s and 56 are 0.93 s, which puts the start of movement between them.
    Step(3); // 0.93 s
    EXPECT_FALSE(imp->agent->isStopped());

    // With one alive and a limit of one, the next release only clears the flag.
    EXPECT_EQ(Release(), nullptr);
    EXPECT_FALSE(leader->rangedAbilityPending);
    EXPECT_EQ(leader->summonedCount, 1);
}

TEST_F(CreatureSummonTest, AReleaseThatCannotSummonOnlyClearsTheFlag) {
    struct Case {
        const char* what;
        bool list;
        bool ability;
        std::shared_ptr<engine::Prefab> prefab;
    };
    const auto plain = std::make_shared<engine::Prefab>("Stone", [](engine::GameObject&) {});
    // Each row takes away one requirement and leaves the others in place, so a row cannot pass
    // because of a different one.
    for (const Case& c : std::vector<Case>{{"an empty summon list", false, true, summon->summonPrefab},
                                           {"no ability", true, false, summon->summonPrefab},
                                           {"no prefab", true, true, nullptr},
                                           {"a prefab that is no creature", true, true, plain}}) {
        SCOPED_TRACE(c.what);
        leader->summonAbilities.clear();
        if (c.list) leader->summonAbilities = {AbilityVariant{summon}};
        auto ability = std::make_shared<CreatureAiPreset>();
        // The kind stays Summon, so the release does enter the summoning branch and stops at the
        // missing piece.
        ability->abilityKind = summon->abilityKind;
        ability->summonPrefab = c.prefab;
        leader->currentAbility = c.ability ? ability : nullptr;
        leader->rangedAbilityPending = true;
        leader->CreateProjectileAttack();
        EXPECT_FALSE(leader->rangedAbilityPending);
        // A failed release uses up none of the limit, so the leader could still summon later.
        EXPECT_EQ(leader->summonedCount, 0);
    }
}

TEST_F(CreatureSummonTest, ARecruitThatVanishesEndsTheRecruitment) {
    CreatureAiSystem* imp = Release();
    ASSERT_NE(imp, nullptr);
    // Removed right after the release, before the recruitment has linked it to the leader.
    engine::Object::Destroy(imp->gameObject());
    // 70 frames are 1.17 s, past both the linking and the 0.9 s start, so each delayed step meets
    // a creature that is gone.
    Step(70);
    // The count keeps the 1 it took at the release.
    EXPECT_EQ(leader->summonedCount, 1);
}

TEST_F(CreatureSummonTest, ASummonDiesWhenItsTimeIsUp) {
    // A follower is immune to every hit, the lifetime's kill included: this one fights.
    summon->summonPrefab =
        CreaturePrefab([](CreatureAiSystem& s) { s.behaviourKind = BehaviourKind::Aggressive; }, "Imp");
    // Has to be set before the release, which passes it on to the new creature.
    summon->duration = 2;
    CreatureAiSystem* imp = Release();
    ASSERT_NE(imp, nullptr);
    // 115 frames are 1.92 s and ten more make 2.08 s, so the death falls around the 2 s mark.
    Step(115);
    EXPECT_FALSE(imp->dead);
    Step(10);
    EXPECT_TRUE(imp->dead);
}

} // namespace
