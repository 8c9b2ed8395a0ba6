// Hurting a creature: who is immune, who takes the attacker as its target, the count of hits from a
// second attacker, the block arithmetic, the low-health flee and the way into death.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Calls Damage and Kill directly on creatures of different kinds and confidence and reads what
// changed within the call: health, target, behaviour and animator flags. Creature makes the victim
// with full health, and Other makes a second full creature to act as attacker or leader. The tests
// step no frames themselves; where time matters, they write the creature's frame time by hand.
// Death is tested last, including what a dead or summoned creature leaves behind.
class CreatureDamageTest : public CreatureWorld {
protected:
    // A creature at the floor's centre facing +z, with 15 health.
    CreatureAiSystem* Creature(BehaviourKind kind, Confidence confidence, Configure more = {}) {
        // The current and the start values are set alike, so a later difference between them comes
        // from the damage and not from the setup.
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.behaviourKind = kind;
            c.startBehaviour = kind;
            c.confidence = confidence;
            c.startConfidence = confidence;
            // An empty std::function would throw when called, so the optional extra setup is
            // tested first.
            if (more) more(c);
        });
        // A new record has health 0 of 15, so without this line the victim would begin with
        // nothing to lose.
        s->health = s->maxHealth;
        return s;
    }
    // The attacker is a complete creature, so its record can be found from the transform. By
    // default it stands 3 in front of the victim.
    engine::Transform* Other(engine::Vector3 at = {30.f, 0.f, 33.f}) {
        return Spawn(CreaturePrefab({}, "Other"), at)->transform();
    }
};

TEST_F(CreatureDamageTest, WhoIsHurtAndWhoTakesTheAttackerAsTarget) {
    struct Case {
        const char* what;
        BehaviourKind kind;
        Confidence confidence;
        bool attackerIsLeader;
        int healthAfter;
        BehaviourKind kindAfter;
        bool targetsAttacker;
    };
    // The hit is 4, so a health of 11 means hurt and 15 means immune. Followers are immune to
    // everyone, a companion only to its leader; fighting back means turning Aggressive and taking
    // the attacker as target.
    const std::vector<Case> cases{
        {"follower never hurt", BehaviourKind::Follower, Confidence::Steady, false, 15, BehaviourKind::Follower, false},
        {"follower hit by its leader", BehaviourKind::Follower, Confidence::Steady, true, 15, BehaviourKind::Follower,
         false},
        {"companion hit by its leader", BehaviourKind::Companion, Confidence::Steady, true, 15,
         BehaviourKind::Companion, false},
        {"companion hit out of combat by another", BehaviourKind::Companion, Confidence::Steady, false, 11,
         BehaviourKind::Companion, false},
        {"steady passive fights back", BehaviourKind::Passive, Confidence::Steady, false, 11, BehaviourKind::Aggressive,
         true},
        {"fearless cautious fights back", BehaviourKind::Cautious, Confidence::Fearless, false, 11,
         BehaviourKind::Aggressive, true},
        {"timid passive turns cautious", BehaviourKind::Passive, Confidence::Timid, false, 11, BehaviourKind::Cautious,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = Creature(c.kind, c.confidence);
        // Leader and stranger are both present in every case, so the only difference is which of
        // them is passed as the attacker.
        engine::Transform* leader = Other({26.f, 0.f, 30.f});
        engine::Transform* other = Other();
        s->followTarget = leader;
        s->Damage(4, TargetType::Creature, c.attackerIsLeader ? leader : other, 200, false);
        EXPECT_EQ(s->health, c.healthAfter);
        EXPECT_EQ(s->behaviourKind, c.kindAfter);
        EXPECT_EQ(s->currentTarget.get() == other, c.targetsAttacker);
        EXPECT_EQ(s->combatState, c.targetsAttacker ? 1 : 0);
        if (c.targetsAttacker) {
            EXPECT_EQ(s->targetSystem.get(), other->GetComponent<CreatureAiSystem>());
            // Being attacked replaces the normal chase limit with the one for attacked creatures.
            EXPECT_EQ(s->chaseLimit, s->attackedChaseLimit);
        }
        // The timid creature takes no target, but it does adopt the attacked radius and field of
        // view.
        if (c.kind == BehaviourKind::Passive && c.confidence == Confidence::Timid) {
            EXPECT_EQ(s->detectionRadius, s->attackedDetectionRadius);
            EXPECT_EQ(s->fieldOfView, s->attackedFieldOfView);
        }
    }
}

TEST_F(CreatureDamageTest, APlayerHitMakesTheTimidWaryAndTheFriendlyFighterPatient) {
    CreatureAiSystem* timid = Creature(BehaviourKind::Passive, Confidence::Timid);
    // The row starts as Enemy, so it is set to Neutral first; otherwise the change made by the hit
    // could not be seen.
    timid->tagRelations[0].relation = static_cast<int32_t>(Relation::Neutral);
    auto* player = engine::GameObject::Create("Learner");
    player->setTag(std::string(T::PlayerTag));
    timid->Damage(1, TargetType::Player, player->transform(), 200, false);
    EXPECT_EQ(timid->tagRelations[0].relation, static_cast<int32_t>(Relation::Enemy));
    EXPECT_EQ(timid->behaviourKind, BehaviourKind::Cautious);

    CreatureAiSystem* friendly = Creature(BehaviourKind::Passive, Confidence::Steady);
    friendly->tagRelations[0].relation = static_cast<int32_t>(Relation::Friendly);
    // A friendly relation does not protect from harm, it only prevents the answer: health drops to
    // 14 but there is no target and the kind stays Passive.
    friendly->Damage(1, TargetType::Player, player->transform(), 200, false);
    EXPECT_FALSE(friendly->currentTarget);
    EXPECT_EQ(friendly->behaviourKind, BehaviourKind::Passive);
    EXPECT_EQ(friendly->health, 14);
    // A typeless attacker keeps the target type the creature had.
    friendly->targetType = TargetType::Creature;
    // Without a type the hit still makes the creature fight back, and the type it already had is
    // kept instead of being reset.
    friendly->Damage(1, std::nullopt, Other()->transform(), 200, false);
    EXPECT_EQ(friendly->targetType, TargetType::Creature);
    EXPECT_TRUE(friendly->currentTarget);
}

TEST_F(CreatureDamageTest, HitsFromASecondAttackerCountOncePerHalfSecond) {
    struct Case {
        int mode;
        float spacing;
        bool switched;
    };
    // A second attacker needs five counted hits to draw the creature's attention, and hits less
    // than half a second apart do not all count.
    for (const Case& c : std::vector<Case>{{0, 0.5f, true}, {0, 0.3f, false}, {2, 0.5f, true}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " every " + std::to_string(c.spacing));
        CreatureAiSystem* s = Creature(BehaviourKind::Aggressive, Confidence::Fearless,
                                       [&](CreatureAiSystem& x) { x.targetSwitchMode = c.mode; });
        s->maxHealth = s->health = 100;
        engine::Transform* first = Other({30.f, 0.f, 34.f});
        engine::Transform* second = Other({33.f, 0.f, 30.f});
        // The first hit makes its attacker the current target, so later hits from the other one
        // are those of a second attacker.
        s->Damage(1, TargetType::Creature, first, 200, false);
        ASSERT_EQ(s->currentTarget.get(), first);
        s->targetType = TargetType::Creature;
        const float delayBefore = s->attackDelay;
        // The clock is moved by hand from 0.5 on. At a spacing of 0.5 all five hits count. At 0.3
        // they fall at 0.5, 0.8, 1.1, 1.4 and 1.7, and only the first, third and fifth are far
        // enough from the last counted one, which gives 3.
        s->frameTime = 0.5f;
        for (int hit = 0; hit < 5; ++hit) {
            s->attackTimer = 1.f;
            s->Damage(1, TargetType::Creature, second, 200, false);
            s->frameTime += c.spacing;
        }
        // For mode 2 only the counter is checked, not which target the creature ends up with.
        if (c.mode == 0) {
            EXPECT_EQ(s->currentTarget.get() == second, c.switched);
            EXPECT_FLOAT_EQ(s->attackDelay, c.switched ? 3.f : delayBefore);
        }
        // Reaching five puts the counter back to zero, so 0 here means that the limit was met and
        // not that nothing was counted.
        EXPECT_EQ(s->hitsFromOtherAttacker, c.switched ? 0 : (c.spacing >= 0.5f ? 5 : 3));
    }
}

TEST_F(CreatureDamageTest, ABlockFacingTheAttackerTakesTheRest) {
    struct Case {
        const char* what;
        int amount;
        int notBlocking;
        engine::Vector3 attackerAt;
        bool attacking;
        int taken;
        bool hitTrigger;
    };
    // What passes a block is not a plain half: 10 lets 5 through, 1 lets nothing through, but 100
    // lets 51 through. Replacing the arithmetic with amount / 2 would break the last of these.
    const std::vector<Case> cases{
        {"half of 10 blocked", 10, 0, {30.f, 0.f, 33.f}, false, 5, true},
        {"a blocked 1 takes nothing", 1, 0, {30.f, 0.f, 33.f}, false, 0, true},
        {"51 of 100 pass a half block", 100, 0, {30.f, 0.f, 33.f}, false, 51, true},
        {"outside the block step nothing at all", 10, 1, {30.f, 0.f, 33.f}, false, 0, false},
        {"from behind the full hit", 10, 0, {30.f, 0.f, 27.f}, false, 10, true},
        {"an attack interrupts the block", 10, 0, {30.f, 0.f, 33.f}, true, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = Creature(BehaviourKind::Aggressive, Confidence::Fearless);
        // Hit reactions are switched on so that the animator trigger can tell a blocked hit, which
        // still sets it, from one that is ignored altogether.
        s->hitReactionsEnabled = 1;
        // With the default 15 health, the 100-point case would kill the creature and hide the
        // arithmetic.
        s->maxHealth = s->health = 200;
        engine::Transform* foe = Other(c.attackerAt);
        s->currentTarget = foe;
        s->combatState = 1;
        // The animator flag is set in every case, so notBlocking alone separates the block step,
        // at 0, from the rest of the block pose, where the hit is swallowed whole.
        s->notBlocking = c.notBlocking;
        s->animator->SetBool(T::BlockParam, true);
        // A pending attack trigger makes the hit cancel the block: the full 10 is taken, the flag
        // is cleared and notBlocking returns to 1.
        if (c.attacking) s->animator->SetTrigger(T::AttackParam);
        s->Damage(c.amount, TargetType::Creature, foe, 200, false);
        EXPECT_EQ(s->health, 200 - c.taken);
        EXPECT_EQ(s->animator->GetBool(T::HitParam), c.hitTrigger);
        if (c.attacking) {
            EXPECT_FALSE(s->animator->GetBool(T::BlockParam));
            EXPECT_EQ(s->notBlocking, 1);
        }
    }
}

// A companion hit out of combat takes no target, so there is no target to measure the block angle
// against. From the front 5 of 10 pass and 15 becomes 10; from behind all 10 land and 5 are left.
TEST_F(CreatureDamageTest, WithoutATargetTheBlockFacesTheAttackerItself) {
    for (const bool inFront : {true, false}) {
        SCOPED_TRACE(inFront ? "in front" : "behind");
        CreatureAiSystem* s = Creature(BehaviourKind::Companion, Confidence::Steady);
        s->notBlocking = 0;
        s->animator->SetBool(T::BlockParam, true);
        s->Damage(10, TargetType::Creature, Other({30.f, 0.f, inFront ? 33.f : 27.f}), 200, false);
        EXPECT_FALSE(s->currentTarget);
        EXPECT_EQ(s->health, inFront ? 10 : 5);
    }
}

TEST_F(CreatureDamageTest, ASteadyFighterFleesAtTheLowHealthLine) {
    for (int left : {1, 2}) {
        SCOPED_TRACE(left);
        CreatureAiSystem* s = Creature(BehaviourKind::Aggressive, Confidence::Steady);
        // Three more than the wanted rest, so the hit of 3 lands exactly on 1 or 2.
        s->health = left + 3;
        s->retreating = true;
        // With neither type nor attacker, no reaction to an enemy mixes in and only the low-health
        // rule can change the kind.
        s->Damage(3, std::nullopt, nullptr, 200, false);
        ASSERT_EQ(s->health, left);
        const bool flees = left == 1; // 1/15 <= 10 %, 2/15 is not
        EXPECT_EQ(s->behaviourKind, flees ? BehaviourKind::Cautious : BehaviourKind::Aggressive);
        // The start confidence is overwritten as well, so the creature does not remain Steady in
        // its start values after it has fled.
        EXPECT_EQ(s->startConfidence, flees ? Confidence::Timid : Confidence::Steady);
        if (flees) { EXPECT_FALSE(s->retreating); }
    }
}

TEST_F(CreatureDamageTest, DeathComesOnceAndKillIsANoOpOnTheDead) {
    std::set<int> numbers;
    // Each death picks one of three animations. If the picks are even, 30 rounds miss one of them
    // about once in 64,000 runs.
    for (int round = 0; round < 30; ++round) {
        CreatureAiSystem* s =
            Creature(BehaviourKind::Passive, Confidence::Timid, [](CreatureAiSystem& c) { c.deathAnimationCount = 3; });
        int deaths = 0;
        s->onDeathEvent.AddListener([&] { ++deaths; });
        s->events->Kill();
        s->events->Kill();
        // The dead creature still loses health, but nothing else follows: no second death event,
        // and the 400 passed here does not replace the death force of 100.
        s->Damage(5, std::nullopt, nullptr, 400, false);
        EXPECT_TRUE(s->dead);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(s->deathForce, 100);
        // One kill amount and the last 5 are taken off; a second Kill that was not ignored would
        // have taken the large number twice.
        EXPECT_EQ(s->health, 15 - 9999999 - 5);
        EXPECT_FALSE(s->agent->enabled());
        EXPECT_FALSE(s->detection->enabled());
        EXPECT_FALSE(s->mainCollider->enabled());
        EXPECT_TRUE(s->animator->GetBool(T::DeathParam));
        numbers.insert(s->animator->GetInteger(T::DeathNumberParam));
    }
    // The numbers run from 1 to the count inclusive, so 0 is never picked.
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
}

TEST_F(CreatureDamageTest, ASummonedCreatureGivesItsPlaceBackOnlyWhenTheSummonerDoesNotKeepCount) {
    for (int keeps : {0, 1}) {
        CreatureAiSystem* leader = Creature(BehaviourKind::Aggressive, Confidence::Steady);
        // At 0 the summoner's count drops from 2 to 1 when the summoned creature dies; at 1 it
        // stays at 2.
        leader->summonerKeepsCount = keeps;
        leader->summonedCount = 2;
        CreatureAiSystem* summoned = Creature(BehaviourKind::Follower, Confidence::Steady);
        summoned->summoner = leader;
        summoned->behaviourKind = BehaviourKind::Aggressive; // followers are immune
        // 100 against 15 health is certain death, and the release of the place is part of dying.
        summoned->Damage(100, std::nullopt, nullptr, 200, false);
        EXPECT_EQ(leader->summonedCount, keeps == 0 ? 1 : 2);
        // The link to the summoner is cleared in both cases, so a place cannot be given back twice
        // through it.
        EXPECT_FALSE(summoned->summoner);
    }
}

} // namespace
