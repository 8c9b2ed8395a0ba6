// Movement and turning: the pitch in the angle measures, the turn side, the root-motion walk floor,
// the attack-type switch with its cooldown, the damage roll and the clip flags.
#include <gtest/gtest.h>

#include <set>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;

// The tests place a target or goal around a creature that stands at (30, 0, 30) and faces +z, then
// compare its angles, animator parameters and distances with values worked out by hand. Most of
// them use a creature with no speed, so that its position stays fixed and the geometry stays
// exact.
class CreatureMovementTest : public CreatureWorld {
protected:
    // A creature that cannot walk: its agent plans but never moves or turns it.
    CreatureAiSystem* Standing(Configure more = {}) {
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.walkSpeed = 0.f;
            c.runSpeed = 0.f;
            if (more) more(c);
        });
        // With the agent's own turning off, a rotation seen in a test comes from the creature's
        // code.
        s->agent->updateRotation = false;
        return s;
    }
};

TEST_F(CreatureMovementTest, APitchLowersEveryAngleMeasure) {
    for (int alignment : {0, 1}) {
        SCOPED_TRACE(alignment);
        CreatureAiSystem* s = Standing([&](CreatureAiSystem& c) { c.surfaceAlignment = alignment; });
        auto* side = engine::GameObject::Create("Side");
        side->transform()->setPosition({40.f, 0.f, 30.f}); // straight to the right
        s->currentTarget = side->transform();
        s->lookAtTarget = side->transform();
        s->agent->SetDestination(side->transform()->position());
        // The steering angle needs a planned path, so the agent gets one frame with its
        // destination before anything is measured.
        Step();
        EXPECT_NEAR(s->GetAngleToTarget(), 90.f, 0.01f);
        s->transform()->setRotation(engine::Quaternion::Euler(20.f, 0.f, 0.f));
        // The target is 90 degrees to the side, and the 20 degrees of pitch are taken off that: 90
        // - 20 = 70, although the heading has not changed.
        EXPECT_NEAR(s->GetAngleToTarget(), 70.f, 0.01f);
        EXPECT_NEAR(s->GetLookAtAngle(), 70.f, 0.01f);
        EXPECT_NEAR(s->GetSteeringAngle(), 70.f, 0.01f);
        // The standing turn check subtracts it only with ground alignment.
        s->destinationAngleTimer = 1.f;
        Step();
        EXPECT_NEAR(s->destinationAngle, alignment == 1 ? 70.f : 90.f, 0.01f);
        engine::Object::DestroyImmediate(s->gameObject());
        engine::Object::DestroyImmediate(side);
    }
}

TEST_F(CreatureMovementTest, TheTurnSideFollowsTheCrossProduct) {
    struct Case {
        const char* what;
        engine::Vector3 goal;
        bool right;
    };
    // For a creature facing +z the y part of forward x direction is the direction's x: 1 for the
    // right goal, -1 for the left one and 0 straight behind. Zero does not count as right, so a
    // goal directly behind gives a left turn.
    for (const Case& c : {Case{"right", {40.f, 0.f, 30.f}, true}, Case{"left", {20.f, 0.f, 30.f}, false},
                          Case{"straight behind", {30.f, 0.f, 20.f}, false}}) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = Standing();
        s->agent->SetDestination(c.goal);
        Step(10);
        EXPECT_EQ(s->animator->GetBool(CreatureTexts::TurnParamB), c.right);
        EXPECT_EQ(s->animator->GetBool(CreatureTexts::TurnParamA), !c.right);
        // Turning on the spot must not start the walk animation.
        EXPECT_FALSE(s->animator->GetBool(CreatureTexts::WanderParam));
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CreatureMovementTest, ACombatTurnFacesTheTargetAtItsTurnSpeed) {
    CreatureAiSystem* s = Standing();
    auto* foe = engine::GameObject::Create("Foe");
    foe->transform()->setPosition({40.f, 0.f, 30.f});
    s->currentTarget = foe->transform();
    s->combatState = 1;
    Step(30); // half a second at 120 degrees a second
    EXPECT_NEAR(s->transform()->rotation().eulerAngles().y, 60.f, 3.f);
    Step(30);
    // Another half second could turn it to 120 degrees, but the target is at 90. The turn may end
    // anywhere inside the 10 degree combat threshold; the 2 is slack for the last frame.
    EXPECT_LT(s->GetAngleToTarget(), 10.f + 2.f);
}

TEST_F(CreatureMovementTest, TheRootMotionWalkSettlesAtItsFloor) {
    struct Case {
        float walk;
        float floor;
    };
    // The rows fit a tenth of the walk speed with a ceiling of 0.1: 0.5 gives 0.05, while 2 would
    // give 0.2 and is held at 0.1.
    for (const Case& c : {Case{1.f, 0.1f}, Case{0.5f, 0.05f}, Case{2.f, 0.1f}}) {
        SCOPED_TRACE(c.walk);
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& cfg) {
            cfg.movementMode = 0;
            cfg.moveRun = 0;
            cfg.rootMotionWalkSpeedIdle = c.walk;
            cfg.wanderType = WanderType::Destination;
            // Far enough away that the creature is still on its way when the speed is read.
            cfg.fixedDestination = {58.f, 0.f, 58.f};
        });
        // Starts well above the floor, so the speed has to come down to it within the 2.5 s.
        s->agent->setSpeed(1.5f);
        Step(150);
        EXPECT_NEAR(s->agent->speed(), c.floor, 1e-6f);
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CreatureMovementTest, TheAttackTypeSwitchesByDistanceAfterItsCooldown) {
    CreatureAiSystem* s = Standing([](CreatureAiSystem& c) { c.switchAttackTypeByDistance = 1; });
    auto* foe = engine::GameObject::Create("Foe");
    foe->transform()->setPosition({30.f, 0.f, 40.f});
    s->currentTarget = foe->transform();
    s->combatState = 1;
    // A value other than zero, so that the reset by the switch can be seen.
    s->attackTimer = 3.f;
    Step();
    EXPECT_EQ(s->attackType, AttackType::Ranged);
    EXPECT_TRUE(s->switchingAttackType);
    EXPECT_EQ(s->animator->GetInteger(CreatureTexts::AttackTypeParam), 1);
    EXPECT_FLOAT_EQ(s->animator->GetFloat(CreatureTexts::SwitchSpeedParam), 1.f);
    EXPECT_FLOAT_EQ(s->attackTimer, 0.f);
    // The switch takes two frames: the first changes the type and raises the flag, the second
    // clears the flag and applies the distances of the new type.
    Step();
    EXPECT_FALSE(s->switchingAttackType);
    EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), 25.f);
    EXPECT_FLOAT_EQ(s->attackDistance, 25.f);
    EXPECT_FLOAT_EQ(s->retreatTriggerDistance, 5.f);

    foe->transform()->setPosition({30.f, 0.f, 35.f});
    // Makes the switch back play its animation at speed -1 in place of 1.
    s->reverseSwitchToMelee = true;
    Step(240); // 4 s: still cooling
    EXPECT_EQ(s->attackType, AttackType::Ranged);
    // The foe has been near for 4 s by now, so only the cooldown held the switch back; it has to
    // end within the next 2 s.
    ASSERT_TRUE(StepUntil([&] { return s->attackType == AttackType::Melee; }, 120));
    EXPECT_FLOAT_EQ(s->animator->GetFloat(CreatureTexts::SwitchSpeedParam), -1.f);
    EXPECT_EQ(s->animator->GetInteger(CreatureTexts::AttackTypeParam), 0);
    Step();
    EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), 4.f);
    EXPECT_FLOAT_EQ(s->retreatTriggerDistance, 2.f);
    EXPECT_TRUE(s->attackTypeSwitchCooling);
}

TEST_F(CreatureMovementTest, TheDamageRollExcludesItsUpperBoundAndRoundsCriticalsToEven) {
    CreatureAiSystem* s = Standing();
    // With a single attack in the list the choice is fixed, and only the damage varies.
    s->meleeAttacks = {AttackVariant{}};
    s->meleeAttacks[0].minDamage = 3;
    s->meleeAttacks[0].maxDamage = 6;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        s->SelectNextAttack();
        seen.insert(s->attackDamage);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));

    // Equal bounds leave the exclusive range empty and the roll gives 5 each time, so the critical
    // result can be computed exactly.
    s->meleeAttacks[0].minDamage = s->meleeAttacks[0].maxDamage = 5;
    s->criticalHitsEnabled = 1;
    s->criticalHitChance = 100;
    s->criticalHitMultiplier = 2.5f;
    s->SelectNextAttack();
    EXPECT_TRUE(s->criticalHit);
    // 5 * 2.5 = 12.5; rounding halves up would give 13.
    EXPECT_EQ(s->attackDamage, 12) << "12.5 rounds to the even 12";

    s->attackType = AttackType::Ranged;
    // The flag still holds true from the melee roll before, while the damage is a plain 5. After a
    // ranged roll criticalHit therefore says nothing about that roll.
    s->criticalHitChance = -1;
    s->SelectNextAttack();
    EXPECT_TRUE(s->criticalHit) << "a ranged roll leaves the flag";
    EXPECT_EQ(s->attackDamage, 5);
}

TEST_F(CreatureMovementTest, ClipFlagsFollowTheClipThatPlays) {
    CreatureAiSystem* s = Standing();
    s->combatState = 1;
    // Set by hand to look like a block step in progress, which the attack clip then has to end.
    s->notBlocking = 0;
    s->animator->Play("Attack");
    Step(2);
    EXPECT_TRUE(s->playingAttack);
    EXPECT_EQ(s->notBlocking, 1) << "an attack ends a block step";
    s->animator->Play("Hit");
    Step(2);
    EXPECT_FALSE(s->playingAttack);
    EXPECT_TRUE(s->playingHitReaction);
    s->combatState = 0;
    s->animator->Play("Idle");
    Step(2);
    EXPECT_FALSE(s->playingHitReaction);
    EXPECT_FALSE(s->playingIdleAction);
}

TEST_F(CreatureMovementTest, IdleSoundsTakeAFreeSourceAndLengthenTheInterval) {
    CreatureAiSystem* s = Standing([](CreatureAiSystem& c) {
        c.idleSounds = {engine::AudioClip::Create("Growl", 2.6f)};
        c.idleSoundVolume = 0.4f;
    });
    auto loop = engine::AudioClip::Create("Loop", 60.f);
    s->audioSourceA->setClip(loop);
    // A 60 s clip keeps source A busy, so the idle sound has to go to source B.
    s->audioSourceA->Play();
    s->events->PlayIdleSound();
    EXPECT_TRUE(s->audioSourceB->isPlaying());
    EXPECT_FLOAT_EQ(s->audioSourceB->volume(), 0.4f);
    // The 2.6 s clip adds only its 2 whole seconds to a base from 5 up to, but not including, 10.
    // The interval so lies from 7 to below 12.
    EXPECT_GE(s->idleSoundInterval, 5 + 2);
    EXPECT_LT(s->idleSoundInterval, 10 + 2);
}

} // namespace
