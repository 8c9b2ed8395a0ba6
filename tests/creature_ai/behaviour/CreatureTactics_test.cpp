// The attack and retreat tactics, run frame by frame on a creature whose own driver is held still:
// attack timing and reach, the pre-armed approach, the delays drawn, the ability lists, the
// close-in of a blocked ranged creature, the block step and the retreat with its follow-up.
#include <gtest/gtest.h>

#include <cmath>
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

// Holds a creature's driver still and calls its attack, block and retreat routines one frame at a
// time, so that timing can be counted exactly. Fighter() spawns it, lets the agent join while the
// driver still runs, then switches driver and scan off and sets by hand the combat state they
// would keep up. From then on the distance to the target is refreshed only by Measure(), so it has
// to be called after a step or a moved target. AttackFrame() and FramesToAttack() build on this to
// report when an attack begins.
class CreatureTacticsTest : public CreatureWorld {
protected:
    // A fighter at the floor's centre facing +z with a target object at `targetAt`; the driver is
    // off, so each frame runs only what the test calls.
    CreatureAiSystem* Fighter(engine::Vector3 targetAt, Configure configure = {}) {
        s = Spawn([&](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Aggressive;
            if (configure) configure(c);
        });
        Step(); // the agent joins the crowd
        s->setEnabled(false);
        s->detection->setEnabled(false);
        target = engine::GameObject::Create("Target")->transform();
        target->setPosition(targetAt);
        s->currentTarget = target;
        s->targetType = TargetType::TargetObject;
        s->combatState = 1;
        s->agentEnabled = true;
        s->lineOfAttackBlocked = false;
        s->destinationAngle = 0.f;
        s->attackTimer = 0.f;
        // The timer starts at zero against a delay of 2 s, so a first attack is due after about
        // 120 frames unless a test changes one of them.
        s->attackDelay = 2.f;
        Measure();
        return s;
    }
    void Measure() {
        engine::Vector3 d = target->position() - s->transform()->position();
        // Height is left out, so a target high above still counts as 2 away. Its refusal in the
        // height test then comes from the height rule and not from the reach.
        d.y = 0.f;
        s->distanceToTarget = d.magnitude();
    }
    // One frame, then the attack routine: true when it set the attack trigger.
    bool AttackFrame() {
        Step();
        Measure();
        // The trigger would stay set from an earlier attack, so it is cleared first; a true result
        // always belongs to this frame.
        s->animator->ResetTrigger(T::AttackParam);
        s->behaviour->AttackState();
        return s->animator->GetBool(T::AttackParam);
    }
    // Frames until the first attack (-1 when none within `limit`).
    int FramesToAttack(int limit) {
        for (int i = 1; i <= limit; ++i)
            if (AttackFrame()) return i;
        return -1;
    }
    std::shared_ptr<CreatureAiPreset> Ability(AbilityKind kind) {
        auto a = std::make_shared<CreatureAiPreset>();
        a->abilityKind = static_cast<int32_t>(kind);
        return a;
    }

    CreatureAiSystem* s = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CreatureTacticsTest, AMeleeAttackComesOnlyAfterTheDelayFacingTheTargetWithinReachOfItsHeight) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        float facing;
        int firstAttack; // frame, -1 for none in 4 s
    };
    // The rows stand on both sides of two limits: the facing angle between 74 and 76 degrees, and
    // the height between 5.5 and 6.5. The 120 frames are the delay of 2 s.
    for (const Case& c : std::vector<Case>{{"ahead: after 2 s", {30.f, 0.f, 32.f}, 0.f, 120},
                                           {"turned 74 degrees away", {30.f, 0.f, 32.f}, 74.f, 120},
                                           {"turned 76 degrees away", {30.f, 0.f, 32.f}, 76.f, -1},
                                           {"5 up", {30.f, 5.5f, 32.f}, 0.f, 120},
                                           {"6 up", {30.f, 6.5f, 32.f}, 0.f, -1}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        Fighter(c.at, [](CreatureAiSystem& x) { x.meleeAttacks = {AttackVariant{}, AttackVariant{}}; });
        s->destinationAngle = c.facing;
        s->meleeAttacks[1].animationNumber = 4;
        s->lastMeleeAttackIndex = 0;
        // 240 frames are twice the delay, so a refusal cannot be mistaken for an attack that is
        // merely late.
        const int frame = FramesToAttack(240);
        // The timer passes 2.0 on frame 120 give or take the float sum.
        if (c.firstAttack < 0) EXPECT_EQ(frame, -1);
        else EXPECT_NEAR(frame, c.firstAttack, 1);
        if (c.at.y > 6.f) EXPECT_LT(s->attackTimer, s->attackDelay) << "too high: the timer starts over";
        if (frame > 0) {
            // The animator receives the stored number plus one; a stored 4 is sent as 5.
            EXPECT_EQ(s->animator->GetInteger(T::AttackNumberParam), s->attackAnimationNumber + 1);
            EXPECT_EQ(s->attackTimer, 0.f);
        }
    }
}

TEST_F(CreatureTacticsTest, APreArmedMeleeCreatureAttacksAQuarterSecondAfterItArrives) {
    // Here 0 is the value that switches the pre-arming on.
    Fighter({30.f, 0.f, 45.f}, [](CreatureAiSystem& x) { x.approachPreArm = 0; });
    s->attackDelay = 3.f;
    Step(3); // the path is found
    AttackFrame();
    // During the approach the timer is held a quarter second short of the delay: 3 - 0.25 = 2.75.
    EXPECT_FLOAT_EQ(s->attackTimer, 2.75f);
    // Arrived: the target now stands beside it and the walk is over.
    s->agent->ResetPath();
    target->setPosition(s->transform()->position() + engine::Vector3(0.f, 0.f, 2.f));
    const int frame = FramesToAttack(60);
    // The missing 0.25 s is 15 frames at 60 a second, with one frame allowed for rounding.
    EXPECT_NEAR(frame, 15, 1);
}

TEST_F(CreatureTacticsTest, EachNewDelayIsAWholeSecondFromMinToMaxPlusATenthFromOneToFive) {
    Fighter({30.f, 0.f, 32.f});
    engine::Random::InitState(5);
    std::set<int> tenths;
    for (int i = 0; i < 600; ++i) {
        // Pushing the timer past the delay makes every call attack and draw a new delay, with no
        // need to step through the wait.
        s->attackTimer = s->attackDelay + 1.f;
        s->behaviour->AttackState();
        // Tenths are compared as whole numbers to avoid float equality: a delay of 2.3 becomes 23.
        tenths.insert(static_cast<int>(std::lround(s->attackDelay * 10.f)));
    }
    // Whole seconds 1 to 3 with tenths 1 to 5 give 15 values, from 11 to 35. With 600 draws every
    // one should turn up, and a value outside the set fails the test too.
    std::set<int> expected;
    for (int whole = 1; whole <= 3; ++whole)
        for (int tenth = 1; tenth <= 5; ++tenth) expected.insert(whole * 10 + tenth);
    EXPECT_EQ(tenths, expected);
}

TEST_F(CreatureTacticsTest, ARangedCreatureChoosesLowHealthStrictlyBelowTheThresholdThenSummonThenRanged) {
    auto low = Ability(AbilityKind::Heal), summon = Ability(AbilityKind::Summon),
         shot = Ability(AbilityKind::Projectile);
    struct Case {
        const char* what;
        int health;
        int threshold;
        int summoned;
        bool pending;
        std::shared_ptr<CreatureAiPreset> chosen;
    };
    // With 20 health at most, 5 is 25 % and 6 is 30 %. The low-health list needs a share strictly
    // below the threshold, so 25 % against 25 does not qualify. The summon list comes next, but
    // only while nothing is summoned, and the ranged list takes the rest.
    for (const Case& c : std::vector<Case>{{"25 %", 5, 30, 1, false, low},
                                           {"30 %", 6, 30, 1, false, shot},
                                           {"exactly at a threshold of 25 %", 5, 25, 1, false, shot},
                                           {"30 %, none summoned", 6, 30, 0, false, summon},
                                           {"a choice still pending", 5, 30, 0, true, nullptr}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        Fighter({30.f, 0.f, 32.f}, [&](CreatureAiSystem& x) {
            x.attackType = AttackType::Ranged;
            x.maxHealth = 20;
            x.lowHealthThreshold = c.threshold;
            x.lowHealthAbilities = {AbilityVariant{low}};
            x.summonAbilities = {AbilityVariant{summon}};
            x.rangedAbilities = {AbilityVariant{shot}};
        });
        s->health = c.health;
        s->summonedCount = c.summoned;
        s->rangedAbilityPending = c.pending;
        // The ability is emptied so that the pending case can show that nothing new was chosen.
        s->currentAbility = nullptr;
        s->attackTimer = s->attackDelay;
        s->behaviour->AttackState();
        EXPECT_EQ(s->currentAbility, c.chosen);
        EXPECT_TRUE(s->rangedAbilityPending);
        // A choice still pending holds back the attack trigger as well, so a second shot cannot
        // start before the first is done.
        EXPECT_EQ(s->animator->GetBool(T::AttackParam), !c.pending);
    }
}

TEST_F(CreatureTacticsTest, ABlockedRangedCreatureClosesInByFiveEveryFourSecondsDownToTen) {
    Fighter({30.f, 0.f, 58.f}, [](CreatureAiSystem& x) {
        x.attackType = AttackType::Ranged;
        x.obstructedShotResponse = 2;
    });
    s->lineOfAttackBlocked = true;
    s->agent->setStoppingDistance(25.f);
    std::vector<float> distances{25.f};
    // In 18 s there is time for four steps of 4 s. Three bring the distance from 25 to 10, and the
    // fourth, at 16 s, would make it 5 if the floor did not hold.
    for (int i = 0; i < 60 * 18; ++i) {
        AttackFrame();
        if (s->agent->stoppingDistance() != distances.back()) distances.push_back(s->agent->stoppingDistance());
    }
    EXPECT_EQ(distances, (std::vector<float>{25.f, 20.f, 15.f, 10.f}));
}

TEST_F(CreatureTacticsTest, ABlockStepLastsThreeSecondsAndAnInterruptedOneKeepsItsTime) {
    Fighter({30.f, 0.f, 32.f}, [](CreatureAiSystem& x) { x.blockEnabled = 1; });
    // A block begins only in the combat idle clip, so the idle clip is made both the wanted and
    // the current one.
    s->combatIdleClip = idleClip;
    s->currentClip = idleClip;
    s->blockRoll = 1;
    s->attackDelay = 3.f;
    const auto blockFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            s->behaviour->BlockStep();
        }
    };
    blockFrames(1);
    // The field counts the other way round: 0 means that the creature is blocking.
    EXPECT_EQ(s->notBlocking, 0);
    EXPECT_TRUE(s->animator->GetBool(T::BlockParam));
    blockFrames(59);
    s->notBlocking = 1; // an attack clip ends it early
    s->animator->SetBool(T::BlockParam, false);
    s->currentClip = attackClip;
    // These 30 calls fall in the attack clip and must not use up block time; only the 60 frames
    // from before count.
    blockFrames(30);
    s->currentClip = idleClip;
    blockFrames(1);
    EXPECT_EQ(s->notBlocking, 0) << "blocking again";
    blockFrames(115); // 1 s before, 1.9 s now
    int more = 0;
    while (s->notBlocking == 0 && more < 60) {
        blockFrames(1);
        ++more;
    }
    // Before the break 60 frames were blocked, and 1 + 115 = 116 since. Three seconds are 180
    // frames, so 4 are left.
    EXPECT_NEAR(more, 4, 1) << "3 s in all";
    EXPECT_FALSE(s->animator->GetBool(T::BlockParam));
    EXPECT_TRUE(s->animator->GetBool(T::BlockEndParam));
    s->currentClip = attackClip; // no new block in the meantime
    // BlockStep is not called any more, so the end trigger must be cleared by what runs in the
    // frame itself. That happens between 42 and 48 frames, or 0.7 and 0.8 s.
    Step(42);
    EXPECT_TRUE(s->animator->GetBool(T::BlockEndParam));
    Step(6);
    EXPECT_FALSE(s->animator->GetBool(T::BlockEndParam));
}

TEST_F(CreatureTacticsTest, ARetreatStartsOnlyCloseAndInFrontAndReturnsWithAFollowUp) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        bool wall;
        bool starts;
    };
    // A retreat needs the target nearer than somewhere between 1.5 and 2.5, in front, and free
    // ground behind. The wall's centre is 2.5 behind, but it is 1 deep, so its near face is 2
    // behind.
    for (const Case& c : std::vector<Case>{{"1.5 ahead", {30.f, 0.f, 31.5f}, false, true},
                                           {"2.5 ahead", {30.f, 0.f, 32.5f}, false, false},
                                           {"1.5 beside", {31.5f, 0.f, 30.f}, false, false},
                                           {"1.5 ahead, a wall 2.5 behind", {30.f, 0.f, 31.5f}, true, false}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        if (c.wall) {
            auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
            wall->transform()->setPosition({30.f, 1.f, 27.5f});
            wall->size = {10.f, 4.f, 1.f};
        }
        Fighter(c.at);
        Step(); // the wall joins the physics
        s->behaviour->StartRetreat();
        EXPECT_EQ(s->retreating, c.starts);
    }

    // Backing away for 3 s, then 0.5 s more before it turns on the target again with the follow-up.
    engine::Runtime::Reset();
    BuildWorld();
    Fighter({30.f, 0.f, 31.5f}, [](CreatureAiSystem& x) {
        x.useSecondaryAttacks = 0;
        x.secondaryAttacks = {AttackVariant{}};
        x.retreatSpeed = 1.f;
    });
    s->retreatDuration = 3.f;
    s->behaviour->StartRetreat();
    ASSERT_TRUE(s->retreating);
    int frames = 0;
    while (s->retreating && frames < 600) {
        Step();
        Measure();
        s->behaviour->RetreatStep();
        ++frames;
    }
    // 3 s of backing away and 0.5 s more are 3.5 s, or 210 frames.
    EXPECT_NEAR(frames, 210, 1);
    const float e = engine::Vector3::Distance(target->position(), s->transform()->position());
    // At a speed of 1 the creature backs off about 3, from 1.5 to roughly 4.5. The two bounds make
    // sure the follow-up is judged at a middle distance.
    ASSERT_GT(e, 3.f);
    ASSERT_LT(e, 8.f);
    EXPECT_TRUE(s->animator->GetBool(T::SecondaryAttackParam));
    EXPECT_TRUE(s->skipNextAttack);
    EXPECT_TRUE(s->behaviour->retreatCooldown);
    // The length of the next retreat has been drawn again by now, as 3 or 4 s.
    EXPECT_TRUE(s->retreatDuration == 3.f || s->retreatDuration == 4.f);
    // The cooldown lasts a second and runs out without any routine being called; 61 frames are
    // just past it.
    Step(61);
    EXPECT_FALSE(s->behaviour->retreatCooldown);
    // The follow-up took the place of the next attack.
    target->setPosition(s->transform()->position() + s->transform()->forward() * 2.f);
    Measure();
    s->attackTimer = s->attackDelay;
    s->destinationAngle = 0.f;
    s->agent->ResetPath();
    s->animator->ResetTrigger(T::AttackParam);
    s->behaviour->AttackState();
    EXPECT_FALSE(s->animator->GetBool(T::AttackParam));
    EXPECT_FALSE(s->skipNextAttack);
}

TEST_F(CreatureTacticsTest, WithoutATargetARetreatEndsStandingStill) {
    Fighter({30.f, 0.f, 31.5f});
    s->behaviour->StartRetreat();
    ASSERT_TRUE(s->retreating);
    // The target is taken away in mid-retreat, and a single call has to end it and clear the
    // animator's retreat flag, or the creature would go on backing away from nothing.
    s->currentTarget = nullptr;
    s->behaviour->RetreatStep();
    EXPECT_FALSE(s->retreating);
    EXPECT_FALSE(s->animator->GetBool(T::RetreatParam));
}

TEST_F(CreatureTacticsTest, TheDelayOfAttacksWhileMovingIsTwoOrThreeNeverFour) {
    Fighter({30.f, 0.f, 33.f}, [](CreatureAiSystem& x) { x.useSecondaryAttacks = 0; });
    s->isMoving = true;
    std::set<int> delays;
    for (int i = 0; i < 200; ++i) {
        // A timer of 10 s is above any delay that can be drawn, so each call attacks and draws the
        // next delay. Over 200 calls both 2 and 3 should turn up, and a 4 would fail the test.
        s->runAttackTimer = 10.f;
        s->behaviour->AttackState();
        delays.insert(s->runAttackDelay);
    }
    EXPECT_EQ(delays, (std::set<int>{2, 3}));
    EXPECT_TRUE(s->animator->GetBool(T::SecondaryAttackParam));
}

} // namespace
