// The interest need of a creature: decay out of combat only, scans that find one point (loop), several
// (random) or none (retry after 10 s), gain at a point up to satisfaction, and starvation.
#include <gtest/gtest.h>

#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/events_and_effects/CreatureInterestScanner.h"
#include "platform/physics/SphereCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Runs a deer with an interest scanner through simulated frames and checks how the scanner steers
// the deer's wandering. Points are plain objects with a collider on the scanned layer; their
// positions reach the deer as waypoints, and the outcome is read from the deer's wander type,
// waypoint mode and idle index. Begin creates both the deer and the scanner, so it comes before
// any Step, and settings the first scan depends on are made between the two. A frame is about 1/60
// s, which is how the frame counts translate into decay, retry and starvation times.
constexpr int kPointLayer = 10;

class CreatureInterestScannerTest : public CreatureWorld {
protected:
    // A passive creature at the centre with a scanner of `interest`, decaying by 1 every second.
    void Begin(int interest) {
        deer = Spawn([](CreatureAiSystem& c) { c.behaviourKind = BehaviourKind::Passive; });
        scanner = deer->gameObject()->AddComponent<CreatureInterestScanner>();
        // The mask is a bit field: layer 10 becomes 1 << 10 = 1024. Passing the bare number 10
        // (binary 1010) would select layers 1 and 3 instead.
        scanner->scanLayers = engine::LayerMask(1 << kPointLayer);
        scanner->decayInterval = 1;
        scanner->interest = interest;
        // The two idle indices differ so that a test can tell from the animator alone whether the
        // creature is seeking a point or back to its default.
        scanner->seekingIdleIndex = 3;
        scanner->defaultIdleIndex = 2;
        scanner->onInterestGained.AddListener([this] { ++gains; });
    }
    // Returns the position it was given, so a test can compare it directly with the deer's
    // waypoints.
    engine::Vector3 AddPoint(engine::Vector3 at) {
        auto* point = engine::GameObject::Create("Pond");
        point->setLayer(kPointLayer);
        point->transform()->setPosition(at);
        point->AddComponent<engine::SphereCollider>();
        return at;
    }
    int IdleIndex() const { return deer->animator->GetInteger(T::IdleIndexParam); }

    CreatureAiSystem* deer = nullptr;
    CreatureInterestScanner* scanner = nullptr;
    int gains = 0;
};

TEST_F(CreatureInterestScannerTest, TheNeedDecaysOnlyOutOfCombatAndAtTheThresholdOnePointIsLooped) {
    const engine::Vector3 pond = AddPoint({40.f, 0.f, 30.f});
    Begin(2);
    Step();
    EXPECT_EQ(deer->wanderType, WanderType::Dynamic);
    EXPECT_EQ(deer->wanderRadius, 50);
    Step(7); // the first decay 0.1 s after start
    EXPECT_EQ(scanner->interest, 1);
    deer->combatState = 1;
    // Sixty frames are one whole decay interval, so without the combat rule the interest would
    // already fall from 1 to 0 here.
    Step(60);
    EXPECT_EQ(scanner->interest, 1) << "no decay in combat";
    deer->combatState = 0;
    Step(60);
    EXPECT_EQ(scanner->interest, 0);
    EXPECT_EQ(deer->wanderType, WanderType::Waypoints);
    EXPECT_EQ(deer->waypointMode, WaypointMode::Loop);
    EXPECT_EQ(deer->waypoints, (std::vector<engine::Vector3>{pond}));
    EXPECT_EQ(scanner->pointsFound, 1);
    EXPECT_EQ(IdleIndex(), 3);
    EXPECT_TRUE(deer->fixedIdleAnimation);
    EXPECT_FALSE(deer->agent->autoBraking);
}

TEST_F(CreatureInterestScannerTest, WithoutPointsTheCreatureWandersAndLooksAgainAfterTenSeconds) {
    Begin(0);
    // The long interval keeps later decays out of the ten seconds being measured.
    scanner->decayInterval = 100;
    Step(8);
    EXPECT_EQ(deer->wanderType, WanderType::Dynamic);
    EXPECT_TRUE(deer->waypoints.empty());
    // The retry is a pending invocation under the scan's method name, so a rename has to keep the
    // two in step.
    EXPECT_TRUE(scanner->IsInvoking(CreatureInterestScanner::ScanMethodName));
    const engine::Vector3 pond = AddPoint({40.f, 0.f, 30.f});
    Step(590); // 9.97 s after the empty scan
    EXPECT_EQ(deer->wanderType, WanderType::Dynamic);
    Step(12);
    EXPECT_EQ(deer->wanderType, WanderType::Waypoints);
    EXPECT_EQ(deer->waypoints, (std::vector<engine::Vector3>{pond}));
}

TEST_F(CreatureInterestScannerTest, SeveralPointsAreVisitedAtRandomUpToTheMaximumKnown) {
    const std::vector<engine::Vector3> ponds{AddPoint({40.f, 0.f, 30.f}), AddPoint({20.f, 0.f, 30.f}),
                                             AddPoint({30.f, 0.f, 45.f})};
    Begin(0);
    scanner->maxInterestPoints = 2;
    Step(8);
    EXPECT_EQ(deer->wanderType, WanderType::Waypoints);
    EXPECT_EQ(deer->waypointMode, WaypointMode::Random);
    EXPECT_EQ(deer->waypoints.size(), 2u);
    EXPECT_EQ(scanner->pointsFound, 2);
    AddPoint({30.f, 0.f, 15.f});
    // A fourth point now exists, but two are already known and the maximum is 2, so this scan only
    // chooses among the known ones.
    scanner->Scan();
    EXPECT_EQ(deer->waypoints.size(), 2u) << "no more points once the maximum is known";
    EXPECT_GE(deer->waypointIndex, 0);
    EXPECT_LT(deer->waypointIndex, 2);
    const engine::Vector3 chosen = deer->waypoints[static_cast<size_t>(deer->waypointIndex)];
    EXPECT_LT(engine::Vector3::Distance(deer->agent->destination(), chosen), 0.2f);

    // Removes the known positions without touching the scanner, so the next scan has no waypoint
    // to choose and must fall back to dynamic wandering.
    deer->waypoints.clear();
    scanner->Scan();
    EXPECT_EQ(deer->wanderType, WanderType::Dynamic) << "nothing known to walk to";
}

TEST_F(CreatureInterestScannerTest, AtAPointTheNeedGrowsUntilSatisfiedAtThirty) {
    AddPoint({30.f, 0.f, 31.f});
    Begin(0);
    scanner->decayInterval = 100;
    Step(8);
    ASSERT_EQ(deer->wanderType, WanderType::Waypoints);
    // Two below the satisfaction level of 30: the first gain gives 29 and keeps the deer seeking,
    // the second gives 30 and ends it.
    scanner->interest = 28;
    const int before = gains;
    StepUntil([&] { return gains == before + 1; }, 120);
    EXPECT_EQ(scanner->interest, 29);
    EXPECT_TRUE(deer->animator->GetBool(T::WanderParam)) << "a looped point restarts the walk";
    EXPECT_EQ(deer->wanderType, WanderType::Waypoints);
    Step(58); // 0.95 s
    EXPECT_EQ(scanner->interest, 30);
    EXPECT_EQ(deer->wanderType, WanderType::Dynamic);
    EXPECT_EQ(IdleIndex(), 2);
    // Once satisfied, the deer takes the place where it stands as its new start position.
    EXPECT_LT(engine::Vector3::Distance(deer->startPosition, deer->transform()->position()), 0.1f);
}

TEST_F(CreatureInterestScannerTest, LeftBelowOneForItsStarveSecondsTheCreatureDies) {
    Begin(0);
    scanner->decayInterval = 100;
    scanner->starveSeconds = 2;
    Step(60);
    EXPECT_FALSE(deer->dead) << "starvation is off by default";
    scanner->starvationDisabled = 0;
    // The starvation time counts from here, not from the start: 119 frames are 1.98 s, and the two
    // after them pass the 2 s limit. The 60 frames already spent below one do not count.
    Step(119);
    EXPECT_FALSE(deer->dead);
    Step(2);
    EXPECT_TRUE(deer->dead);
    EXPECT_FALSE(scanner->enabled());
}

} // namespace
