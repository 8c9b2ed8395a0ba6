// The kind routines as the frame driver runs them, and the way out of combat: the cautious warning,
// the chase limit and the walk home, a target's death, fleeing, companions, the end of a lost
// target's wait, health recovery and death.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "platform/math/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Puts creatures into a small built world and checks when their routines enter combat, leave it,
// pick another target, flee, recover or die. Creature() switches the scan off and steps once so
// the agent is ready; Engage() then hands over a target, and a new one can come only from a search
// made by the routines themselves. Most tests let the frame driver run the routines and count time
// at 60 frames a second, while a few call one routine directly. Positions are compared along the
// ground where height would disturb the result.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.f;
    return v;
}

class CreatureBehaviourTest : public CreatureWorld {
protected:
    // A creature at `at` facing +z, its own scan switched off so that only the routines choose.
    CreatureAiSystem* Creature(Configure configure, engine::Vector3 at = {30.f, 0.f, 30.f}) {
        CreatureAiSystem* s = Spawn(configure, at);
        s->detection->setEnabled(false);
        Step(); // the agent joins the crowd
        return s;
    }
    // A plain object the creature can hold as its target.
    engine::Transform* Thing(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Thing");
        go->transform()->setPosition(at);
        return go->transform();
    }
    // Target and type are set before combat is entered, so that the entry already finds them. The
    // target's own creature system is not set here; tests that need its death or its state noticed
    // assign targetSystem themselves.
    static void Engage(CreatureAiSystem& s, engine::Transform* target, TargetType type = TargetType::TargetObject) {
        s.currentTarget = target;
        s.targetType = type;
        s.behaviour->EnterCombat();
    }
    static bool Trigger(CreatureAiSystem& s, std::string_view name) { return s.animator->GetBool(name); }
};

TEST_F(CreatureBehaviourTest, ACautiousCreatureWarnsAfterTwoSecondsAndAttacksAfterEightEveryFight) {
    CreatureAiSystem* s = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Cautious;
        c.confidence = Confidence::Steady;
        c.warningAnimation = 1;
        c.cautiousSeconds = 8;
    });
    engine::Transform* visitor = Thing({30.f, 0.f, 40.f});
    // The second round shows that leaving combat clears both the watch time and the mark that the
    // warning was given. If either were kept, the warning would come early or not at all.
    for (int fight = 0; fight < 2; ++fight) {
        SCOPED_TRACE(fight == 0 ? "first fight" : "after leaving and re-entering combat");
        Engage(*s, visitor);
        // The steps add up from the start of the fight: 114, 126, 468 and 486 frames, or 1.9, 2.1,
        // 7.8 and 8.1 s. Each pair stands just before and just after a limit, at 2 s and at 8 s.
        Step(114); // 1.9 s
        EXPECT_FALSE(Trigger(*s, T::WarningParam));
        Step(12); // 2.1 s
        EXPECT_TRUE(Trigger(*s, T::WarningParam));
        // The trigger stays set until something clears it, so it is cleared here to let the later
        // check notice a second warning.
        s->animator->ResetTrigger(T::WarningParam);
        Step(342); // 7.8 s
        EXPECT_EQ(s->behaviourKind, BehaviourKind::Cautious);
        EXPECT_FALSE(Trigger(*s, T::WarningParam)) << "once per fight";
        Step(18); // 8.1 s
        EXPECT_EQ(s->behaviourKind, BehaviourKind::Aggressive);
        // The end of the watch turned the creature aggressive. Leaving combat has to give back its
        // configured kind, or the next fight would begin with no watch.
        s->behaviour->DefaultState();
        EXPECT_EQ(s->behaviourKind, BehaviourKind::Cautious);
        EXPECT_EQ(s->combatState, 0);
    }

    // A visitor beyond the detection radius ends the watch at once.
    Engage(*s, visitor);
    Step(60);
    // The detection radius is 18, so 18.5 from where the creature stands now is just outside. The
    // second already spent watching must be dropped too, which the timer check below confirms.
    visitor->setPosition(s->transform()->position() + engine::Vector3(0.f, 0.f, 18.5f));
    Step();
    EXPECT_EQ(s->combatState, 0);
    EXPECT_LT(s->warningTimer, 0.1f);
}

TEST_F(CreatureBehaviourTest, TheChaseLimitCountsFromTheTargetOrFromHomeAndTheWayHomeIsBlind) {
    struct Case {
        const char* what;
        int32_t origin;
        engine::Vector3 targetAt;
        bool givesUp;
    };
    // The limit is 30. Origin 0 measures from the creature to its target, so 31 gives up and 29
    // does not. Origin 1 measures from the creature to its start, so the same target at 31 is
    // still chased while the creature is at home.
    for (const Case& c : std::vector<Case>{
             {"origin 0, target 31 away", 0, {30.f, 0.f, 61.f}, true},
             {"origin 0, target 29 away", 0, {30.f, 0.f, 59.f}, false},
             {"origin 1, target 31 away but the creature at home", 1, {30.f, 0.f, 61.f}, false},
         }) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world, and creatures or targets from the case before must not be
        // used after this point.
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* s = Creature([&](CreatureAiSystem& x) {
            x.behaviourKind = BehaviourKind::Aggressive;
            x.chaseLimitOrigin = c.origin;
            x.retreatMode = 0;
        });
        Engage(*s, Thing(c.targetAt));
        Step();
        EXPECT_EQ(s->combatState, c.givesUp ? 0 : 1);
        // Giving up because the target is too far does not send the creature home. The walk back
        // belongs to origin 1 and is tested below.
        EXPECT_FALSE(s->returningToStart);
    }

    // Origin 1: more than 30 from home (in three dimensions) it walks back with detection 1.
    CreatureAiSystem* s = Creature(
        [](CreatureAiSystem& x) {
            x.behaviourKind = BehaviourKind::Aggressive;
            x.chaseLimitOrigin = 1;
            x.retreatMode = 0;
            x.wanderType = WanderType::Stationary;
        },
        {10.f, 0.f, 10.f});
    s->startPosition = {10.f, 0.f, 10.f};
    Engage(*s, Thing({45.f, 0.f, 45.f}));
    // From (10, 10) to (40, 40) is about 42.4, over the limit of 30, while the target at (45, 45)
    // is only about 7 away. So it can only be the distance from home that ends the chase.
    s->agent->Warp({40.f, 0.f, 40.f});
    Step();
    EXPECT_EQ(s->combatState, 0);
    EXPECT_TRUE(s->returningToStart);
    // With a radius of 1 the creature hardly notices anything on its way back. Arrival must
    // restore the usual 18, checked after the walk, or it would stay blind.
    EXPECT_EQ(s->detectionRadius, 1);
    // Up to 40 s are allowed for the walk of about 42 units. Arrival is accepted within 4.5 of the
    // start, since the creature need not stand exactly on it.
    EXPECT_TRUE(StepUntil([&] { return !s->returningToStart; }, 60 * 40));
    EXPECT_LT(engine::Vector3::Distance(Flat(s->transform()->position()), {10.f, 0.f, 10.f}), 4.5f);
    EXPECT_EQ(s->detectionRadius, 18);
    EXPECT_EQ(s->moveRun, s->moveRunBase);

    // Killed on the way, it is no longer on its way: detection comes back.
    s->startPosition = {50.f, 0.f, 50.f};
    s->returningToStart = true;
    s->behaviour->DefaultState();
    // The new start is about 56 away, so ten frames cannot finish the walk and the death below
    // falls in the middle of it.
    Step(10);
    EXPECT_EQ(s->detectionRadius, 1);
    s->events->Kill();
    Step();
    EXPECT_FALSE(s->returningToStart);
    EXPECT_EQ(s->detectionRadius, 18);
}

TEST_F(CreatureBehaviourTest, ACreatureTargetsDeathIsHandledOnceAndTheNextSearchWaitsThreeQuartersOfASecond) {
    CreatureAiSystem* wolf = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Aggressive;
        // Both prey belong to faction 3, so the fox 10 away is a valid next target once the deer
        // is dead.
        c.factionRelations = {{3, static_cast<int32_t>(Relation::Enemy)}};
        c.retreatMode = 0;
    });
    const auto prey = [](CreatureAiSystem& c) {
        c.faction = 3;
        c.gameObject()->setTag(std::string(T::CreatureTag));
    };
    CreatureAiSystem* deer = Spawn(CreaturePrefab(prey, "Deer"), {30.f, 0.f, 33.f});
    CreatureAiSystem* fox = Spawn(CreaturePrefab(prey, "Fox"), {40.f, 0.f, 30.f});
    // The prey's scans are off, so neither of them finds the wolf and joins the fight by its own
    // choice.
    deer->detection->setEnabled(false);
    fox->detection->setEnabled(false);
    Step();
    int killed = 0;
    wolf->onTargetKilled.AddListener([&] { ++killed; });
    Engage(*wolf, deer->transform(), TargetType::Creature);
    wolf->targetSystem = deer;
    Step(10);
    deer->events->Kill();
    Step();
    EXPECT_EQ(killed, 1);
    // An angle of 100 lies outside the range in which a melee attack may start: the tactics tests
    // allow one at 74 degrees and refuse it at 76.
    EXPECT_EQ(wolf->destinationAngle, 100.f);
    // One frame was stepped before, so this is frame 42 after the death, or 0.7 s, and the next
    // check is frame 48, or 0.8 s. The wait of 0.75 s ends between them, at frame 45.
    Step(41); // 0.7 s
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(wolf->currentTarget.get(), deer->transform()) << "no search yet";
    Step(6); // 0.8 s
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(wolf->currentTarget.get(), fox->transform());
    // The mark keeps one death from being counted on every frame. It has to be cleared with the
    // new target, or the fox's death would go unnoticed.
    EXPECT_FALSE(wolf->behaviour->targetDeathHandled);
}

TEST_F(CreatureBehaviourTest, APlayerTargetThatVanishesIsSearchedForInTheSameFrame) {
    CreatureAiSystem* wolf = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Aggressive;
        c.retreatMode = 0;
    });
    int killed = 0;
    wolf->onTargetKilled.AddListener([&] { ++killed; });
    engine::Transform* player = Thing({30.f, 0.f, 34.f});
    Engage(*wolf, player, TargetType::Player);
    Step(5);
    engine::Object::Destroy(player->gameObject());
    // Destruction takes effect at the end of the frame, so the routines still see the player
    // during this step and the kill is counted only in the next.
    Step(); // gone at the end of this frame
    EXPECT_EQ(killed, 0);
    Step();
    EXPECT_EQ(killed, 1);
    // The sign of a search that found nobody is already set in the frame that counts the kill. A
    // vanished player does not get the 0.75 s wait that follows a creature's death.
    EXPECT_TRUE(wolf->returningToDefault) << "searched and found nobody";
}

TEST_F(CreatureBehaviourTest, FleePointsLie30AwayFromTheTargetWithin10AndOnlyOnceTheLastIsNear) {
    // A floor wide enough that no flee point is clamped to its edge.
    engine::NavMeshGeometry wide;
    wide.AddFloor(-60, -60, 120, 120);
    ASSERT_TRUE(engine::NavMesh::Build(wide.vertices(), wide.triangles()));
    CreatureAiSystem* deer = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Cautious;
        c.confidence = Confidence::Timid;
    });
    engine::Transform* wolf = Thing({27.f, 0.f, 26.f});
    deer->currentTarget = wolf;
    // A fixed seed makes the scatter the same on every run, so the check on the largest offset
    // cannot fail by chance.
    engine::Random::InitState(99);
    std::vector<float> offsets;
    for (int i = 0; i < 25; ++i) {
        // While a path to the last point remains, no new point is chosen. Dropping it makes every
        // round draw afresh, and as no frame is stepped the deer stays where it is.
        deer->agent->ResetPath();
        const engine::Vector3 here = deer->transform()->position();
        deer->behaviour->FleeFromTarget();
        // From the wolf at (27, 26) to the deer at (30, 30) the direction is (0.6, 0.8), so the
        // centre lies at about (48, 54). Each destination must fall within 10 of it; the extra
        // 0.01 absorbs rounding.
        const engine::Vector3 away = (here - wolf->position()).normalized();
        const engine::Vector3 centre{here.x + away.x * 30.f, 0.f, here.z + away.z * 30.f};
        const float offset = engine::Vector3::Distance(Flat(deer->agent->destination()), centre);
        EXPECT_LE(offset, 10.01f);
        offsets.push_back(offset);
    }
    EXPECT_GT(*std::max_element(offsets.begin(), offsets.end()), 3.f) << "scattered";
    const engine::Vector3 chosen = deer->agent->destination();
    // Here the path is kept, so a second call with the last point still far off must leave the
    // destination alone.
    Step();
    deer->behaviour->FleeFromTarget();
    EXPECT_EQ(deer->agent->destination(), chosen) << "still running to the last point";
}

TEST_F(CreatureBehaviourTest, ADynamicWandererThatFledBeyondTheChaseLimitSettlesEightAhead) {
    CreatureAiSystem* deer = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Cautious;
        c.confidence = Confidence::Timid;
        c.wanderType = WanderType::Dynamic;
    });
    // The target is 31 behind the deer, just over the chase limit of 30, so the first frame
    // already ends the flight.
    Engage(*deer, Thing({30.f, 0.f, -1.f}));
    // Place and heading are read before the step because both may change during it. Facing +z from
    // (30, 30), the new start should lie near (30, 38), with 0.3 allowed for one frame's movement.
    const engine::Vector3 here = deer->transform()->position();
    const engine::Vector3 ahead = deer->transform()->forward();
    Step();
    EXPECT_EQ(deer->combatState, 0);
    EXPECT_LT(engine::Vector3::Distance(deer->startPosition, here + ahead * 8.f), 0.3f);
}

TEST_F(CreatureBehaviourTest, RecoveringHealthOvershootsForOneFrameOutOfCombatAndStopsInCombatOrDeath) {
    CreatureAiSystem* s = Creature([](CreatureAiSystem& c) {
        c.regenAmount = 4;
        c.regenInterval = 1.f;
    });
    s->health = 13;
    // The timer is set to zero by hand so that the first gain comes a full interval later. In 70
    // frames, or 1.17 s, there is time for exactly one.
    s->regenTimer = 0.f;
    s->behaviour->StartCoroutine(s->behaviour->RecoverHealth());
    std::vector<int> seen;
    for (int i = 0; i < 70; ++i) {
        Step();
        // Only changes are recorded, so a value that lasts a single frame still shows up in the
        // list.
        if (seen.empty() || seen.back() != s->health) seen.push_back(s->health);
    }
    // The gain is added first and cut back on the next frame: 13 + 4 = 17, then down to the full
    // 15.
    EXPECT_EQ(seen, (std::vector<int>{13, 17, 15}));

    struct Case {
        const char* what;
        bool combat;
        bool dead;
        int after;
    };
    for (const Case& c : std::vector<Case>{{"combat entry keeps the health it has", true, false, 5},
                                           {"a death ends it", false, true, 5}}) {
        SCOPED_TRACE(c.what);
        s->health = 1;
        s->regenAmount = 1;
        s->regenTimer = 0.f;
        s->behaviour->StartCoroutine(s->behaviour->RecoverHealth());
        // 250 frames are 4.17 s, so four gains of 1 bring the health from 1 to 5. The 300 frames
        // after the interruption would add five more if the recovery went on.
        Step(250); // 1 + 4
        if (c.combat) s->combatState = 1;
        if (c.dead) s->dead = true;
        Step(300);
        EXPECT_EQ(s->health, c.after);
        s->combatState = 0;
        s->dead = false;
    }
}

TEST_F(CreatureBehaviourTest, TheDeathNumberIsOneToTheDeathAnimationCount) {
    CreatureAiSystem* s = Creature([](CreatureAiSystem& c) { c.deathAnimationCount = 3; });
    std::set<int> numbers;
    // Forty draws from three numbers make it very unlikely that one is missed. Each round revives
    // the creature first, so that Kill works on a living one.
    for (int i = 0; i < 40; ++i) {
        s->events->ResetAi();
        s->events->Kill();
        EXPECT_TRUE(s->dead);
        numbers.insert(s->animator->GetInteger(T::DeathNumberParam));
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
}

TEST_F(CreatureBehaviourTest, ASummonedCreaturesDeathLowersItsLeadersCountOnlyWhenTheLeaderKeepsNone) {
    for (int32_t keeps : {0, 1}) {
        SCOPED_TRACE(keeps == 0 ? "summonerKeepsCount 0" : "summonerKeepsCount 1");
        CreatureAiSystem* leader = Creature([](CreatureAiSystem&) {});
        CreatureAiSystem* summoned = Creature([](CreatureAiSystem&) {}, {35.f, 0.f, 30.f});
        // Despite its name, the value 0 is the one under which a death lowers the count. The link
        // from the summoned creature to its leader is cut in both cases.
        leader->summonerKeepsCount = keeps;
        leader->summonedCount = 1;
        summoned->summoner = leader;
        summoned->events->Kill();
        EXPECT_EQ(leader->summonedCount, keeps == 0 ? 0 : 1);
        EXPECT_EQ(summoned->summoner.get(), nullptr);
    }
}

TEST_F(CreatureBehaviourTest, ACompanionAdoptsItsLeadersEnemiesByItsAssistMode) {
    struct Case {
        const char* what;
        int32_t assistMode;
        BehaviourKind enemyKind;
        int32_t enemyCombat;
        bool adopts;
    };
    // Mode 0 goes by the enemy's kind and takes an aggressive one even when it is idle. Mode 1
    // goes by whether the enemy is in combat. Any other mode adopts nothing, shown with an enemy
    // that would pass both tests.
    for (const Case& c :
         std::vector<Case>{{"always assist, an aggressive enemy", 0, BehaviourKind::Aggressive, 0, true},
                           {"always assist, a passive one", 0, BehaviourKind::Passive, 0, false},
                           {"assist in fights only, enemy idle", 1, BehaviourKind::Cautious, 0, false},
                           {"assist in fights only, enemy fighting", 1, BehaviourKind::Cautious, 1, true},
                           {"an unknown assist mode", 2, BehaviourKind::Aggressive, 1, false}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        engine::Transform* leader = Thing({25.f, 0.f, 30.f});
        CreatureAiSystem* dog = Creature([&](CreatureAiSystem& s) {
            s.behaviourKind = BehaviourKind::Companion;
            s.companionAssistMode = c.assistMode;
            s.followTarget = leader;
        });
        CreatureAiSystem* enemy =
            Creature([&](CreatureAiSystem& s) { s.behaviourKind = c.enemyKind; }, {36.f, 0.f, 30.f});
        enemy->combatState = c.enemyCombat;
        // The enemy is offered as the last target, not the current one; the companion's update
        // decides whether to promote it. It is called directly with no frame stepped, so nothing
        // else can change the result.
        dog->lastTarget = enemy->transform();
        dog->targetType = TargetType::Creature;
        dog->targetSystem = enemy;
        dog->behaviour->CompanionUpdate();
        EXPECT_EQ(dog->currentTarget.get(), c.adopts ? enemy->transform() : nullptr);
        EXPECT_EQ(dog->combatState, c.adopts ? 1 : 0);
        // On adoption the agent must stop at attack distance, since a stopping distance meant for
        // following the leader could leave it out of reach.
        if (c.adopts) EXPECT_EQ(dog->agent->stoppingDistance(), dog->attackDistance);
    }
}

TEST_F(CreatureBehaviourTest, ACompanionSearchesAgainTheMomentItsEnemyDies) {
    engine::Transform* leader = Thing({25.f, 0.f, 30.f});
    CreatureAiSystem* dog = Creature([&](CreatureAiSystem& s) {
        s.behaviourKind = BehaviourKind::Companion;
        s.followTarget = leader;
        s.retreatMode = 0;
    });
    CreatureAiSystem* enemy =
        Creature([](CreatureAiSystem& s) { s.behaviourKind = BehaviourKind::Aggressive; }, {33.f, 0.f, 30.f});
    int killed = 0;
    dog->onTargetKilled.AddListener([&] { ++killed; });
    Engage(*dog, enemy->transform(), TargetType::Creature);
    dog->targetSystem = enemy;
    Step(5);
    enemy->events->Kill();
    // One frame is enough here, unlike for the aggressive wolf above, which waits 0.75 s after a
    // creature's death before it searches.
    Step();
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(dog->returningToDefault) << "searched at once and found nobody";
}

TEST_F(CreatureBehaviourTest, ALostTargetEndsCombatOnceItHasBeenMissingLongerThanItsSeconds) {
    CreatureAiSystem* s = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Aggressive;
        c.retreatMode = 0;
        c.wanderType = WanderType::Waypoints;
        c.waypoints = {{20.f, 0.f, 20.f}, {40.f, 0.f, 40.f}};
    });
    Engage(*s, Thing({30.f, 0.f, 34.f}));
    s->returnToDefaultSeconds = 2;
    s->returningToDefault = true;
    s->waypointIndex = 7; // past the list: the walk on after combat skips it
    // Two seconds are 120 frames, so combat must still hold at 119 and be over by 122. The margin
    // of a few frames allows for the rounding of the summed time.
    Step(119);
    EXPECT_EQ(s->combatState, 1);
    Step(3);
    EXPECT_EQ(s->combatState, 0);
    EXPECT_FALSE(s->returningToDefault);
    EXPECT_EQ(s->currentTarget.get(), nullptr);
    // These frames let the waypoint walk run with its index beyond the two points, which must
    // neither fail nor start combat again.
    Step(2);
    EXPECT_EQ(s->combatState, 0);
}

TEST_F(CreatureBehaviourTest, GivingUpAChaseSearchesForANewTargetInTheSameFrame) {
    CreatureAiSystem* wolf = Creature([](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Aggressive;
        c.factionRelations = {{3, static_cast<int32_t>(Relation::Enemy)}};
        // This mode makes the creature look for another target when it gives up a chase.
        c.retreatMode = 1;
    });
    CreatureAiSystem* deer = Spawn(CreaturePrefab(
                                       [](CreatureAiSystem& c) {
                                           c.faction = 3;
                                           c.gameObject()->setTag(std::string(T::CreatureTag));
                                       },
                                       "Deer"),
                                   {36.f, 0.f, 30.f});
    deer->detection->setEnabled(false);
    Step();
    // The target is 31 away, over the limit of 30, while the deer stands 6 away. Losing the first
    // and taking the second happen in one frame, so the creature ends it in combat.
    Engage(*wolf, Thing({30.f, 0.f, 61.f}));
    Step();
    EXPECT_EQ(wolf->currentTarget.get(), deer->transform());
    EXPECT_EQ(wolf->combatState, 1);
}

TEST_F(CreatureBehaviourTest, ADeathFadesTheHealthBarOut) {
    // The bar finds its camera by this tag, so the world's camera object gets it before the
    // creature and its bar are made.
    engine::GameObject::Find("Eye")->setTag(WorldHealthBar::cameraTag);
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) { c.showHealthBar = 1; });
    ASSERT_TRUE(s->healthBarObject);
    s->healthBarObject->AddComponent<engine::CanvasGroup>(); // as a bar prefab carries it
    Step();
    ASSERT_TRUE(s->healthBarObject->activeSelf());
    s->events->Kill();
    // The fade has up to 120 frames, or 2 s; its end is seen by the bar's object being switched
    // off.
    EXPECT_TRUE(StepUntil([&] { return !s->healthBarObject->activeSelf(); }, 120));
}

} // namespace
