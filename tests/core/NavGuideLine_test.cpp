// The guide line on a small baked floor with a wall: its points along the path's corners to the
// pending target's location, the hide distance, the flying line, a player off the mesh, and the hold.
#include "core/NavGuideLine.h"
#include "core/SceneTransitionHub.h"
#include "hub/interactables/InteractableObject.h"
#include "hub/interactables/InteractablePart.h"
#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "lessons/HubStartupHook.h"
#include "lessons/LessonController.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/LocatedObject.h"
#include "lessons/SceneContentRegistry.h"
#include "lessons/SceneIndexTarget.h"
#include "lessons/TargetAsset.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lh;
using engine::Vector3;

// Compares points axis by axis for tests that draw a guide line over a baked floor. The fixture
// places a player at (5, 0, 2) on one side of a wall, and most targets lie on the other side. Some
// tests set GuideTarget and call Redraw themselves, which checks the drawing alone; the others set
// LessonController::Pending and step frames, so that the guide has to find the target first. That
// second way needs Arrive, as locations are known only once the scene's content is placed.
// Pending, the scene hub, the registry, the spawner and the nav mesh are static state shared
// between tests.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds the floor, a player and one object carrying both the line renderer and the guide that
// drives it.
class GuideLine : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These statics outlive a single test, so a target or a placed scene from the test before
        // would otherwise lead this one's line.
        LessonController::Pending = {};
        SceneTransitionHub::Reset();
        SceneContentRegistry::Reset();
        LevelContentSpawner::Reset();
        // A 20 x 10 floor; a wall at x = 10 from z = 0 to z = 7 leaves an opening at the far side.
        engine::NavMeshGeometry floor;
        floor.AddFloor(0, 0, 20, 10);
        // The box is given by centre and size: 3.5 plus or minus 3.5 gives z from 0 to 7, and 10
        // plus or minus 0.25 gives its thickness in x.
        floor.AddBox({10.f, 1.25f, 3.5f}, {0.5f, 2.5f, 7.f});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // mesh.
        ASSERT_TRUE(engine::NavMesh::Build(floor.vertices(), floor.triangles()));

        auto* avatar = engine::GameObject::Create("Player");
        player = avatar->AddComponent<PlayerController>();
        // Only its place and flight state matter here.
        player->setEnabled(false);
        PlayerAt({5, 0, 2});

        auto* lineObject = engine::GameObject::Create("GuideLine");
        line = lineObject->AddComponent<engine::LineRenderer>();
        guide = lineObject->AddComponent<NavGuideLine>();
        guide->Player = player;
    }
    // The baked mesh is global and has to be cleared here, or later tests in the same process
    // would find this floor.
    void TearDown() override {
        LessonController::Pending = {};
        engine::NavMesh::Clear();
        EngineTest::TearDown();
    }

    void PlayerAt(Vector3 at) { player->transform()->setPosition(at); }
    // Plays the arrival of scene travel. The hook has to be installed before the signal is raised,
    // since a raise reaches only what has already subscribed.
    void Arrive() {
        HubStartupHook::Install();
        SceneTransitionHub::SceneArrived.Raise();
    }

    PlayerController* player = nullptr;
    engine::LineRenderer* line = nullptr;
    NavGuideLine* guide = nullptr;
};

// With the player at x = 5, the targets at 6.9 and 7.1 are 1.9 and 2.1 away, so the limit lies
// between those two. The origin is about 5.4 away and would be shown if distance alone decided.
TEST_F(GuideLine, ShowsOnlyBeyondTheHideDistanceAndNeverWithoutATarget) {
    struct Case {
        Vector3 target;
        bool visible;
    };
    const Case cases[] = {
        {{6.9f, 0, 2}, false}, {{7.1f, 0, 2}, true}, {{0, 0, 0}, false}, // the zero vector is no target, even far away
    };
    // The cases share one guide, so the line has to switch on after being hidden and off again
    // after being shown.
    for (const Case& c : cases) {
        guide->GuideTarget = c.target;
        guide->Redraw();
        EXPECT_EQ(line->enabled(), c.visible) << c.target.x;
    }
}

TEST_F(GuideLine, FollowsThePathsCornersWithTheBendsLifted) {
    // The direct way along z = 2 runs into the wall, so the path has to bend through the opening
    // beyond z = 7.
    guide->GuideTarget = {15, 0, 2};
    guide->Redraw();
    ASSERT_TRUE(line->enabled());
    const auto& corners = guide->Path.corners();
    ASSERT_GE(corners.size(), 3u) << "the way goes round the wall";
    ASSERT_EQ(line->positionCount(), static_cast<int>(corners.size()));
    ExpectNear(line->GetPosition(0), corners.front());
    ExpectNear(line->GetPosition(line->positionCount() - 1), corners.back());
    // The tolerance is wide because a path's ends lie on the baked mesh, which need not match the
    // asked positions exactly.
    EXPECT_NEAR(corners.front().x, 5.f, 0.2f);
    EXPECT_NEAR(corners.back().x, 15.f, 0.2f);
    // Only the corners between the ends are raised, by 0.5. Writing i + 1 < size keeps the
    // unsigned arithmetic from wrapping on a short list.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        ExpectNear(line->GetPosition(static_cast<int>(i)), corners[i] + Vector3(0, 0.5f, 0));
}

TEST_F(GuideLine, FlyingDrawsAStraightLineHalfAUnitUp) {
    auto* flight = engine::GameObject::Create("Flight")->AddComponent<FlightMode>();
    flight->Active = true;
    player->Flight = flight;
    // Flying is set up in full: an active flight mode linked to the player, and the player off the
    // ground.
    player->Grounded = false;
    PlayerAt({5, 6, 2});
    guide->GuideTarget = {15, 0, 2};
    guide->Redraw();
    ASSERT_EQ(line->positionCount(), 2);
    // Both ends are raised here, 6 to 6.5 and 0 to 0.5, while a walked path leaves its ends at
    // corner height. The wall plays no part.
    ExpectNear(line->GetPosition(0), {5, 6.5f, 2});
    ExpectNear(line->GetPosition(1), {15, 0.5f, 2});
}

TEST_F(GuideLine, OffTheMeshTheLineKeepsItsLastPoints) {
    guide->GuideTarget = {15, 0, 2};
    guide->Redraw();
    // This is a copy, so the second Redraw cannot change what it is compared with.
    const std::vector<Vector3> before = line->positions();
    // The floor ends at x = 20 and z = 10, so no path can start from here.
    PlayerAt({50, 0, 50});
    guide->Redraw();
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->positions(), before);
}

TEST_F(GuideLine, LeadsToThePendingTargetsLocationOnceTheSceneIsPlaced) {
    auto target = std::make_shared<ObjectTarget>("Globe", 0, 0);
    auto* globe = engine::GameObject::Create("Globe");
    globe->transform()->setPosition({15, 0, 2});
    // The scene object and the pending step hold the same target instance, which is what ties this
    // globe to the lesson.
    globe->AddComponent<TargetedSceneObject>()->Target = target;
    LessonController::Pending.Target = target;

    Step();
    EXPECT_FALSE(line->enabled()) << "the scene's content is not placed yet";
    Arrive();
    Step();
    ExpectNear(guide->GuideTarget, {15, 0, 2});
    ASSERT_TRUE(line->enabled());
    EXPECT_NEAR(line->GetPosition(line->positionCount() - 1).x, 15.f, 0.2f);

    SceneTransitionHub::IsLoading = true;
    Step();
    EXPECT_FALSE(line->enabled());
    // Loading is switched off again first, so that the line hidden below can be due only to the
    // missing target.
    SceneTransitionHub::IsLoading = false;

    LessonController::Pending = {};
    Step();
    EXPECT_FALSE(line->enabled());
    ExpectNear(guide->GuideTarget, Vector3::zero());
}

TEST_F(GuideLine, LeadsToTheInteractableObjectOfALocationTarget) {
    auto target = std::make_shared<LocationTargetVariant>("Desk", 0, 0);
    auto* desk = engine::GameObject::Create("Desk");
    desk->transform()->setPosition({15, 0, 2});
    // A width of 2 around x = 15 spans 14 to 16, so the face towards the player is at 14.
    desk->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    auto* object = desk->AddComponent<InteractableObject>();
    object->Target = target;
    object->Parts = {engine::GameObject::Create("Drawer", desk->transform())->AddComponent<InteractablePart>()};
    LessonController::Pending.Target = target;

    Arrive();
    Step();
    // The near face of its collider, not its centre.
    ExpectNear(guide->GuideTarget, {14, 0, 2});
    ASSERT_TRUE(line->enabled());
    EXPECT_NEAR(line->GetPosition(line->positionCount() - 1).x, 14.f, 0.2f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GuideLine, AHoldLastsOnlyWhileTheTargetIsALocationTarget) {
    Arrive();
    auto location = std::make_shared<LocationTargetVariant>("Chest", 0, 0);
    LessonController::Pending.Target = location;
    guide->setSuppressed(true);
    // Several frames pass to show that the hold stays in place and logs nothing while the target
    // is a location.
    Step(3);
    EXPECT_TRUE(guide->Suppressed());
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // Another kind of step (or none): the hold is a mistake, reported once and dropped.
    LessonController::Pending.Target = std::make_shared<SceneIndexTarget>(0, 0);
    // Three frames with a count of one show that the error is not repeated each frame: the hold is
    // dropped along with the report.
    Step(3);
    EXPECT_FALSE(guide->Suppressed());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(std::string(NavGuideLine::GuideSuppressedError)));
}

} // namespace
