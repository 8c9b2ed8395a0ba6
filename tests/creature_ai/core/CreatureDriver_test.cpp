// The frame driver on a baked floor: visibility culling and its refusals, the wander draws, the
// waypoint modes, following, the path check's fallback and the watching cautious creature, and a
// replay of seeded wanderers around a runtime reset.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "platform/runtime/Runtime.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;

// Spawn, Step and StepUntil come from the base class; this fixture adds a position comparison and
// a creature prepared for culling. The tests set up a creature through a Configure callback, step
// frames and then read its public fields directly, sometimes overwriting timers or states to reach
// a situation without waiting for it. Where several cases share one test, the creature of one case
// is destroyed, or the runtime reset, before the next spawns, so that two cases cannot influence
// each other.
class CreatureDriverTest : public CreatureWorld {
protected:
    // Within the baked mesh's height over the floor.
    static bool Near(const engine::Vector3& a, const engine::Vector3& b) {
        // The distance covers all three axes, so the 0.2 also limits how far the point may be off
        // sideways.
        return engine::Vector3::Distance(a, b) < 0.2f;
    }

    // Culling by three renderers; only `seen` (1-based) stays enabled, 0 for none.
    CreatureAiSystem* CulledBy(int count, int seen, Configure more = {}) {
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.visibilityCulling = 1;
            c.cullingActive = 1;
            c.cullingRendererCount = count;
            engine::Ref<engine::Renderer>* slots[4] = {&c.cullingRenderer1, &c.cullingRenderer2, &c.cullingRenderer3,
                                                       &c.cullingRenderer4};
            // All four slots are filled whatever the count, so when a renderer is ignored the
            // reason is cullingRendererCount and not an empty slot.
            for (int i = 0; i < 4; ++i) {
                auto* part = engine::GameObject::Create("Part" + std::to_string(i + 1), c.transform());
                *slots[i] = part->AddComponent<engine::MeshRenderer>();
            }
            // Runs last, so a case's own settings win over the ones made above.
            if (more) more(c);
        });
        engine::Renderer* renderers[4] = {s->cullingRenderer1.get(), s->cullingRenderer2.get(),
                                          s->cullingRenderer3.get(), s->cullingRenderer4.get()};
        // With `seen` 3 only index 2 passes the comparison; with 0 none does, since i + 1 starts
        // at 1.
        for (int i = 0; i < 4; ++i) renderers[i]->setEnabled(i + 1 == seen);
        return s;
    }
};

TEST_F(CreatureDriverTest, CullingSwitchesTheAiOffOnlyWhenItMay) {
    struct Case {
        const char* what;
        int count;
        int seen;
        Configure more;
        bool culled;
    };
    auto* someone = engine::GameObject::Create("Someone");
    // The renderer rows probe the count from both sides: 1 reacts to renderer 3 but not to 4, and
    // 2 reacts to 4 as well. The last four rows have nothing in sight, just like the first, so the
    // one setting each adds is what keeps the creature awake.
    const std::vector<Case> cases{
        {"nothing seen", 0, 0, {}, true},
        {"count 0 does not test renderer 3", 0, 3, {}, true},
        {"count 1 tests renderer 3", 1, 3, {}, false},
        {"count 1 does not test renderer 4", 1, 4, {}, true},
        {"count 2 tests renderer 4", 2, 4, {}, false},
        {"not with a target", 0, 0, [&](CreatureAiSystem& c) { c.currentTarget = someone->transform(); }, false},
        {"not a companion", 0, 0, [](CreatureAiSystem& c) { c.behaviourKind = BehaviourKind::Companion; }, false},
        {"not while returning to its start", 0, 0, [](CreatureAiSystem& c) { c.returningToStart = true; }, false},
        {"not when culling is not allowed", 0, 0, [](CreatureAiSystem& c) { c.cullingAllowed = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = CulledBy(c.count, c.seen, c.more);
        Step(3); // the first frame comes before any camera has looked
        EXPECT_EQ(s->aiEnabledState, c.culled ? 0 : 1);
        // Culling takes the collider, the detection and the scan along with the state, so all of
        // them have to agree with it.
        EXPECT_EQ(s->mainCollider->enabled(), !c.culled);
        EXPECT_EQ(s->detection->enabled(), !c.culled);
        EXPECT_EQ(s->scanEnabled, !c.culled);
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CreatureDriverTest, ACulledCreatureWakesWhenSeenUnlessItIsDead) {
    CreatureAiSystem* s = CulledBy(0, 0);
    Step(2);
    ASSERT_EQ(s->aiEnabledState, 0);
    // Taken once the creature is culled; an unchanged value three frames later shows that the
    // driver returned before the code that advances it.
    const float clock = s->frameTime;
    Step(3);
    EXPECT_EQ(s->frameTime, clock) << "a culled creature's driver stops early";
    // Health is written directly, and the renderer stays enabled from here on, so between the two
    // checks below only the health changes. Being seen is therefore not enough to wake a creature
    // with 0 health.
    s->health = 0;
    s->cullingRenderer2->setEnabled(true);
    Step(2);
    EXPECT_EQ(s->aiEnabledState, 0);
    s->health = 5;
    Step(2);
    EXPECT_EQ(s->aiEnabledState, 1);
    EXPECT_TRUE(s->mainCollider->enabled());
}

TEST_F(CreatureDriverTest, ADelayedCullingWaitsItsSeconds) {
    CreatureAiSystem* s = CulledBy(0, 0, [](CreatureAiSystem& c) {
        c.cullingDelay = 1;
        c.cullingDelaySeconds = 2;
    });
    // Nothing has been visible since the start, yet the creature must stay awake: 100 frames at 60
    // a second are still short of the 2 s delay.
    Step(100); // 1.67 s
    EXPECT_EQ(s->aiEnabledState, 1);
    // 125 frames in all make 2.08 s, just past the delay.
    Step(25);
    EXPECT_EQ(s->aiEnabledState, 0);
    // The timer is back at zero after it has fired, so a later culling starts from a full wait.
    EXPECT_EQ(s->cullingTimer, 0.f);
}

TEST_F(CreatureDriverTest, WanderWaitsAndStationaryIdlesDrawFromTheirRanges) {
    // Radius 0 finds no point far enough, so the dynamic wanderer stays arrived and draws each frame.
    CreatureAiSystem* wanderer = Spawn([](CreatureAiSystem& c) { c.wanderRadius = 0; });
    CreatureAiSystem* stander =
        Spawn([](CreatureAiSystem& c) { c.wanderType = WanderType::Stationary; }, {10.f, 0.f, 10.f});
    Step(5);
    std::set<int> waits, idles;
    for (int i = 0; i < 300; ++i) {
        // 100 s is far beyond the longest possible draw, so both timers count as run out on every
        // step and each pass yields a fresh draw from both creatures.
        wanderer->arrivalWaitTimer = 100.f;
        stander->stationaryIdleTimer = 100.f;
        Step();
        waits.insert(wanderer->arrivalWait);
        idles.insert(stander->stationaryIdleSeconds);
    }
    // Comparing whole sets checks two things at once: no value falls outside the range, and both
    // ends are reachable. With 300 draws from four values, missing one by chance is practically
    // impossible.
    EXPECT_EQ(waits, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(idles, (std::set<int>{3, 4, 5}));
    EXPECT_TRUE(stander->animator->GetBool(CreatureTexts::WanderParam));
}

TEST_F(CreatureDriverTest, ADynamicWandererPicksPointsOnTheFloorAndWalksThere) {
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
        c.wanderRadius = 10;
        c.arrivalWait = 0;
    });
    const engine::Vector3 start = s->transform()->position();
    // The first wait is drawn from 3..6 s.
    ASSERT_TRUE(StepUntil([&] { return engine::Vector3::Distance(s->agent->destination(), start) > 6.f; }, 420));
    const engine::Vector3 goal = s->agent->destination();
    // The bound is the corner of a square that reaches 10 along x and z, about 14.14 away, and not
    // a circle of radius 10. The extra 0.1 allows for the snap to the mesh.
    EXPECT_LE(engine::Vector3::Distance(goal, start), 10.f * std::sqrt(2.f) + 0.1f);
    EXPECT_FLOAT_EQ(s->wanderPointDistance, 0.f);
    ASSERT_TRUE(StepUntil([&] { return s->isMoving; }, 120));
    EXPECT_FLOAT_EQ(s->agent->speed(), s->walkSpeed);
}

TEST_F(CreatureDriverTest, WaypointModes) {
    const std::vector<engine::Vector3> three{{40.f, 0.f, 30.f}, {40.f, 0.f, 40.f}, {30.f, 0.f, 40.f}};
    {
        SCOPED_TRACE("one entry never advances");
        CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
            c.wanderType = WanderType::Waypoints;
            c.waypoints = {{32.f, 0.f, 30.f}};
        });
        Step(120);
        EXPECT_EQ(s->waypointIndex, 0);
        EXPECT_EQ(s->wanderType, WanderType::Waypoints);
        engine::Object::DestroyImmediate(s->gameObject());
    }
    {
        SCOPED_TRACE("loop wraps");
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.wanderType = WanderType::Waypoints;
            c.waypoints = three;
        });
        std::vector<int> order;
        // NextWaypoint is called by hand, so no walking is involved. From index 0 the third call
        // wraps to 0, and the fourth shows that the patrol carries on from there.
        for (int i = 0; i < 4; ++i) {
            s->NextWaypoint();
            order.push_back(s->waypointIndex);
        }
        EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
        // The destination follows the index: after the fourth call both stand at entry 1.
        EXPECT_TRUE(Near(s->agent->destination(), three[1]));
        engine::Object::DestroyImmediate(s->gameObject());
    }
    {
        SCOPED_TRACE("random with two alternates");
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.wanderType = WanderType::Waypoints;
            c.waypointMode = WaypointMode::Random;
            c.waypoints = {three[0], three[1]};
        });
        // The pick excludes the current entry, which leaves one candidate out of two. The result
        // is therefore fixed in spite of the random mode, and the test needs no seed.
        for (int i = 0; i < 10; ++i) {
            const int before = s->waypointIndex;
            s->NextWaypoint();
            EXPECT_NE(s->waypointIndex, before);
            EXPECT_EQ(s->previousWaypointIndex, before);
        }
        engine::Object::DestroyImmediate(s->gameObject());
    }
    {
        SCOPED_TRACE("reverse turns back with a 4 s stand");
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.wanderType = WanderType::Waypoints;
            c.waypointMode = WaypointMode::Reverse;
            c.waypoints = three;
            // Starts at the last entry, so the very first advance has to turn back.
            c.waypointIndex = 2;
        });
        s->NextWaypoint();
        EXPECT_EQ(s->waypointIndex, 0);
        // Turning back reverses the stored list itself and restarts at index 0. The point at the
        // end of the route becomes entry 0, and the way back is again a walk through rising
        // indices.
        EXPECT_EQ(s->waypoints, (std::vector<engine::Vector3>{three[2], three[1], three[0]}));
        EXPECT_TRUE(Near(s->agent->destination(), three[2]));
        // The stopping distance is raised to 10 for the stand and returns to 0.1 when the pause
        // ends, as checked below.
        EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), 10.f);
        EXPECT_TRUE(s->waypointReversePause);
        s->NextWaypoint();
        EXPECT_EQ(s->waypointIndex, 0) << "no advance during the stand";
        Step(235); // 3.9 s
        EXPECT_TRUE(s->waypointReversePause);
        // 245 frames make 4.08 s, so the two steps bracket the 4 s from both sides.
        Step(10);
        EXPECT_FALSE(s->waypointReversePause);
        EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), 0.1f);
    }
}

TEST_F(CreatureDriverTest, APatrolOnTheFloorAdvancesAsItArrives) {
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
        c.wanderType = WanderType::Waypoints;
        c.waypoints = {{38.f, 0.f, 30.f}, {38.f, 0.f, 38.f}};
        c.walkSpeed = 4.f;
    });
    // The first waypoint is 8 units away, which takes about 2 s at speed 4; the 300 frames allow 5
    // s.
    ASSERT_TRUE(StepUntil([&] { return s->waypointIndex == 1; }, 300));
    // The creature started at x 30, so this proves that it walked towards the waypoint before the
    // index moved on.
    EXPECT_GT(s->transform()->position().x, 33.f);
    ASSERT_TRUE(StepUntil([&] { return s->waypointIndex == 0; }, 300));
    EXPECT_GT(s->transform()->position().z, 33.f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(CreatureDriverTest, AnUnwalkablePatrolStandsWithOneError) {
    // A second floor the first does not reach.
    engine::NavMeshGeometry geometry;
    geometry.AddFloor(0, 0, 60, 60);
    // The gap from x 60 to 70 cuts this floor off. The second waypoint at (75, 0, 5) lies on it,
    // so the point itself is on the mesh and only the path to it fails.
    geometry.AddFloor(70, 0, 80, 10);
    ASSERT_TRUE(engine::NavMesh::Build(geometry.vertices(), geometry.triangles()));
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
        c.wanderType = WanderType::Waypoints;
        c.waypoints = {{40.f, 0.f, 30.f}, {75.f, 0.f, 5.f}};
    });
    s->NextWaypoint(); // as on arrival at the first
    EXPECT_EQ(s->wanderType, WanderType::Stationary);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // The message counts from 1: index 1 is reported as waypoint 2.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "waypoint 2"));
    EXPECT_FLOAT_EQ(s->agent->stoppingDistance(), s->waypointReachDistance);
    // The fallback also moves startPosition, which ends up 4 units from where the creature stands.
    EXPECT_NEAR(engine::Vector3::Distance(s->startPosition, s->transform()->position()), 4.f, 1e-3f);
    Step(30);
    // Once it is stationary the creature does not try the path again, so half a second of frames
    // adds no second error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(CreatureDriverTest, ADestinationWandererAnnouncesItsArrivalOnce) {
    int reached = 0;
    auto prefab = CreaturePrefab([](CreatureAiSystem& c) {
        c.wanderType = WanderType::Destination;
        c.fixedDestination = {40.f, 0.f, 30.f}; // exactly on the mesh
        c.walkSpeed = 4.f;
    });
    prefab->AddSetup([&](engine::GameObject& root) {
        root.GetComponent<CreatureAiSystem>()->onDestinationReachedEvent.AddListener([&] { ++reached; });
    });
    CreatureAiSystem* s = Spawn(prefab);
    ASSERT_TRUE(StepUntil([&] { return reached > 0; }, 300));
    // Two more seconds at the goal: an announcement repeated on each frame would raise the count
    // well above 1.
    Step(120);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(s->destinationReached);
}

TEST_F(CreatureDriverTest, FollowersKeepTheirDistanceAndRunWhenFar) {
    struct Case {
        float distance;
        bool newDestination;
        int moveRun;
    };
    // The rows enclose two thresholds. Between 4 and 6 units the follower begins to move, and
    // between 6 and 7 it begins to run.
    for (const Case& c : {Case{4.f, false, 0}, Case{6.f, true, 0}, Case{7.f, true, 1}}) {
        SCOPED_TRACE(c.distance);
        auto* leader = engine::GameObject::Create("Leader");
        leader->transform()->setPosition({30.f + c.distance, 0.f, 30.f});
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& cfg) {
            cfg.behaviourKind = BehaviourKind::Companion;
            cfg.followTarget = leader->transform();
        });
        // Read before any step, so a 0 after the next one is the driver's own decision and not the
        // starting value.
        EXPECT_EQ(s->moveRun, 1) << "a leader's follower starts running";
        Step();
        EXPECT_EQ(s->moveRun, c.moveRun);
        // After a single frame the path may still be in calculation, so a pending one counts as
        // well.
        EXPECT_EQ(s->agent->hasPath() || s->agent->pathPending(), c.newDestination);
        if (c.newDestination) { EXPECT_TRUE(Near(s->agent->destination(), leader->transform()->position())); }
        engine::Object::DestroyImmediate(s->gameObject());
        engine::Object::DestroyImmediate(leader);
    }
}

TEST_F(CreatureDriverTest, AWatchingCautiousCreatureStandsStill) {
    for (Confidence confidence : {Confidence::Steady, Confidence::Timid}) {
        SCOPED_TRACE(static_cast<int>(confidence));
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Cautious;
            c.confidence = confidence;
        });
        s->combatState = 1;
        // Given by hand so that there is a path to lose: the steady creature's is cleared within
        // two frames, while the timid one keeps its own.
        s->agent->SetDestination({45.f, 0.f, 30.f});
        Step(2);
        EXPECT_EQ(s->agent->hasPath(), confidence == Confidence::Timid);
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CreatureDriverTest, TheDriverKeepsTheLastClipAndCopiesTheCombatValues) {
    CreatureAiSystem* s = Spawn();
    Step();
    EXPECT_EQ(s->currentClip, idleClip);
    s->animator->Play("Empty");
    Step(2);
    EXPECT_EQ(s->currentClip, idleClip) << "a state without a clip keeps the last";
    s->animator->Play("Action");
    Step(2);
    EXPECT_EQ(s->currentClip, actionClip);
    EXPECT_TRUE(s->playingIdleAction);
    EXPECT_EQ(s->turnAngleThreshold, 25);
    EXPECT_EQ(s->alignSpeed, 15);
    // Entering combat swaps in the combat set within one frame: the turn threshold narrows from 25
    // to 10 and the align speed rises from 15 to 25.
    s->combatState = 1;
    Step();
    EXPECT_EQ(s->turnAngleThreshold, 10);
    EXPECT_EQ(s->lookAtAngleLimit, 45);
    EXPECT_EQ(s->alignSpeed, 25);
}

// Five seeded wanderers for 30 s, twice, with a runtime reset between: the same walk.
TEST_F(CreatureDriverTest, SeededWanderersReplayAroundAReset) {
    const auto run = [&] {
        // Seeding inside the lambda gives both runs the same sequence of draws; seeding once
        // outside would let the second run continue where the first stopped.
        engine::Random::InitState(1234);
        std::vector<CreatureAiSystem*> all;
        for (int i = 0; i < 5; ++i)
            all.push_back(Spawn([](CreatureAiSystem& c) { c.wanderRadius = 12; }, {15.f + 7.f * i, 0.f, 30.f}));
        Step(1800, 1.f / 60.f);
        std::vector<float> out;
        for (CreatureAiSystem* s : all) {
            const engine::Vector3 p = s->transform()->position();
            // Five numbers per creature, x and z first. The movement count at the end relies on
            // this layout when it reads first[5 * i] and first[5 * i + 1].
            out.insert(out.end(), {p.x, p.z, s->animator->GetFloat(CreatureTexts::SpeedParam),
                                   static_cast<float>(s->animator->GetInteger(CreatureTexts::IdleIndexParam)),
                                   static_cast<float>(s->arrivalWait)});
        }
        return out;
    };
    const std::vector<float> first = run();
    // The reset clears the world, so the floor must be rebuilt before the second run. Only plain
    // floats are carried across it, no creature pointers.
    engine::Runtime::Reset();
    BuildWorld();
    const std::vector<float> second = run();
    // An exact comparison on purpose: a single extra or reordered draw would send the walks apart.
    EXPECT_EQ(first, second);
    // Five creatures that stood still would replay perfectly too. At least three must end more
    // than 1 unit from their start along x or z; not all five, since one may happen to finish near
    // it.
    int moved = 0;
    for (int i = 0; i < 5; ++i)
        if (std::abs(first[5 * i] - (15.f + 7.f * i)) > 1.f || std::abs(first[5 * i + 1] - 30.f) > 1.f) ++moved;
    EXPECT_GE(moved, 3);
}

} // namespace

namespace {

TEST_F(CreatureDriverTest, ABlockedRangedCreatureRechecksTheCreatureInItsWayEveryTwoAndAHalfSeconds) {
    for (int32_t relation : {0, 1}) {
        SCOPED_TRACE(relation == 0 ? "an enemy in the way" : "a neutral in the way");
        engine::Runtime::Reset();
        BuildWorld();
        // At (55, 55) the blocker is about 35 units from the other creature, so it can be named as
        // the obstruction while the later search still finds nobody in range.
        CreatureAiSystem* blocker = Spawn(
            [](CreatureAiSystem& c) {
                c.gameObject()->setTag(std::string(CreatureTexts::CreatureTag));
                c.faction = 4;
            },
            {55.f, 0.f, 55.f});
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.attackType = AttackType::Ranged;
            // Faction 4 is the blocker's, and the value beside it is what the recheck looks up: 0
            // for an enemy, 1 for a neutral.
            c.factionRelations = {{4, relation}};
        });
        Step();
        s->combatState = 1;
        // The blocked state and the obstruction are written by hand after the first frame, so no
        // real line of attack is needed.
        s->lineOfAttackBlocked = true;
        s->detection->lastObstruction = blocker->gameObject();
        // 148 frames are 2.47 s, just under the interval; the three that follow bring it to 2.52
        // s.
        Step(148);
        EXPECT_FALSE(s->returningToDefault); // no search yet
        EXPECT_GT(s->factionRecheckTimer, 2.4f);
        Step(3);
        EXPECT_TRUE(s->returningToDefault); // searched: nobody in range
        // The timer has started again, so the search repeats at the interval and not on each
        // frame.
        EXPECT_LT(s->factionRecheckTimer, 0.1f);
        // Only the neutral in the way leaves a random target pending.
        EXPECT_EQ(s->detection->randomTargetPending, relation != 0);
    }
}

} // namespace
