// The line of attack (a ranged creature closing in on an obstructed target, restoring its range on
// a clear line; melee only flagging) and the obstacle detour of a wandering creature.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

class CreatureLineOfAttackTest : public CreatureWorld {
protected:
    // The box centre is fixed at y 1, so heights other than 2 do not stand on the floor: a size of
    // 4 spans -1 to 3. That still covers the line between the creature and its target.
    static engine::GameObject* Box(std::string_view tag, engine::Vector3 at, engine::Vector3 size,
                                   const std::string& name, int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        if (!tag.empty()) go->setTag(std::string(tag));
        go->setLayer(layer);
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0.f, 1.f, 0.f};
        box->size = size;
        return go;
    }
    // A creature aiming at a player 12 units ahead, optionally with something in between.
    CreatureAiSystem* Shooter(AttackType type, float stopping) {
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.attackType = type;
            c.obstructedShotResponse = 1;
            c.scanEnabled = false;
        });
        // The first frame runs before the fields below are written, so the start cannot overwrite
        // them. The target is then placed with the scan off, and the creature is aimed at it by
        // hand.
        Step();
        s->scanEnabled = false;
        target = Box(T::PlayerTag, {30.f, 0.f, 42.f}, {1.f, 2.f, 1.f}, "Target");
        s->currentTarget = target->transform();
        s->targetType = TargetType::Player;
        // Matches the real distance, 42 - 30, because the length of the ray is taken from this
        // field.
        s->distanceToTarget = 12.f;
        s->agent->setStoppingDistance(stopping);
        return s;
    }
    engine::GameObject* target = nullptr;
};

TEST_F(CreatureLineOfAttackTest, AnObstructedRangedCreatureClosesInFiveAtATimeUntilTheLineIsClear) {
    CreatureAiSystem* s = Shooter(AttackType::Ranged, 25.f);
    engine::GameObject* wall = Box("", {30.f, 0.f, 36.f}, {6.f, 4.f, 0.5f}, "Wall");
    std::vector<float> steps;
    for (int i = 0; i < 5; ++i) {
        s->detection->UpdateLineOfAttack();
        steps.push_back(s->agent->stoppingDistance());
    }
    // Each blocked check takes 5 off the stopping distance, from 25 down to 5, where it stays.
    EXPECT_EQ(steps, (std::vector<float>{20.f, 15.f, 10.f, 5.f, 5.f}));
    EXPECT_TRUE(s->lineOfAttackBlocked);
    EXPECT_EQ(s->detection->lastObstruction.get(), wall);

    wall->SetActive(false);
    // Both fields are given other values first, so that the checks below show the clear line
    // resetting them.
    s->moveRun = 0;
    s->closeInTimer = 3.f;
    s->detection->UpdateLineOfAttack();
    EXPECT_FALSE(s->lineOfAttackBlocked);
    // On a clear line the creature goes back to its own range of 4, not to the 25 it was given by
    // hand.
    EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), 4.f);
    EXPECT_EQ(s->moveRun, 1);
    EXPECT_FLOAT_EQ(s->closeInTimer, 0.f);
}

TEST_F(CreatureLineOfAttackTest, WhatTheRayMeetsDecidesBlockedAndRange) {
    struct Case {
        const char* what;
        AttackType type;
        std::string_view obstacleTag; // empty: nothing in the way
        // Kept apart from the tag because a plain wall has an empty tag too.
        bool obstacle;
        bool turning;
        float reach; // distanceToTarget: the ray reaches it + 2.0
        bool blocked;
        float stopping; // from 12
    };
    // A reach of 3 gives a ray of 5, too short for the player 12 away. Hitting nothing counts as
    // blocked for a ranged creature but as clear for a melee one. The stopping distance stays at
    // 12 throughout: a creature or player in the way does not make the shooter close in, and melee
    // just sets the flag.
    const std::vector<Case> cases{
        {"ranged, a creature in the way", AttackType::Ranged, T::CreatureTag, true, false, 12.f, true, 12.f},
        {"ranged, the player in the way", AttackType::Ranged, T::PlayerTag, true, false, 12.f, true, 12.f},
        {"ranged, clear but turning in place", AttackType::Ranged, "", false, true, 12.f, true, 12.f},
        {"ranged, nothing hit", AttackType::Ranged, "", false, false, 3.f, true, 12.f},
        {"melee, a wall in the way", AttackType::Melee, "", true, false, 12.f, true, 12.f},
        {"melee, nothing hit", AttackType::Melee, "", false, false, 3.f, false, 12.f},
        {"melee, in plain view", AttackType::Melee, "", false, false, 12.f, false, 12.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* s = Shooter(c.type, 12.f);
        if (c.obstacle) Box(c.obstacleTag, {30.f, 0.f, 36.f}, {6.f, 4.f, 0.5f}, "Obstacle");
        s->turningInPlace = c.turning;
        s->distanceToTarget = c.reach;
        // Starting from true means that the melee rows expecting false prove the flag was cleared.
        s->lineOfAttackBlocked = true; // as the set-up leaves it
        s->detection->UpdateLineOfAttack();
        EXPECT_EQ(s->lineOfAttackBlocked, c.blocked);
        EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), c.stopping);
    }
}

// Uses many seeds because the detour point is drawn at random, and each has to give a finite point
// within reach.
TEST_F(CreatureLineOfAttackTest, DetoursAreFiniteAndLastThreeQuartersOfASecondRunningAndOneWalking) {
    for (int32_t seed = 1; seed <= 60; ++seed) {
        engine::Runtime::Reset();
        BuildWorld();
        engine::Random::InitState(seed);
        CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
            c.avoidObstacles = 1;
            // The mask has just bit 8 set, the layer the rock is put on below.
            c.obstacleLayers = engine::LayerMask(1 << 8);
            c.scanEnabled = false;
        });
        Step();
        engine::GameObject* rock = Box("", {30.f, 0.f, 34.f}, {4.f, 3.f, 1.f}, "Rock", 8);
        s->isMoving = true;
        // Odd seeds run and even seeds walk, so the four timed seeds cover each gait twice.
        s->moveRun = seed % 2;
        s->detection->AvoidObstacleAhead();
        ASSERT_TRUE(s->detection->avoidingObstacle) << seed;
        const engine::Vector3 offset = s->detourPoint - s->transform()->position();
        ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.z)) << seed;
        EXPECT_LE(offset.magnitude(), 2.f * s->waypointReachDistance + 1.f + 1e-3f);
        if (seed > 4) continue; // the timing, on a few of them
        // With the rock gone, no new detour can begin while the first one is being timed.
        rock->SetActive(false);
        // 48 / 64 = 0.75 s and 64 / 64 = 1.0 s. A step of 1/64 is exact in binary, so the sum has
        // no rounding error. At exactly the duration the detour still holds, and one more frame
        // ends it.
        const int frames = s->moveRun != 0 ? 48 : 64; // at 1/64 s: exactly the duration
        Step(frames, 1.f / 64.f);
        EXPECT_TRUE(s->detection->avoidingObstacle) << seed;
        Step(1, 1.f / 64.f);
        EXPECT_FALSE(s->detection->avoidingObstacle) << seed;
    }
}

} // namespace
