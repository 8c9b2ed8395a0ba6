// The trace path: raw or smoothed builds, build once or always, dropped waypoints, the centre's z
// and the markers on the ends.
#include "minigames/tracing/TracePath.h"

#include "minigames/tracing/TraceShape.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using lh::TracePath;
using lh::TraceShape;

// Checks how a path turns its waypoints into points, and when it does so. MakePath builds the
// shape, markers, path and waypoints while the shape is inactive, so they wake together on a
// complete path. The builds are then started by hand, while the tests on markers step a frame to
// let Start run. A second MakePath call in one test overwrites the fixture's shape and markers, so
// the paths are told apart by the returned pointers.
class Paths : public lh::test::TracingTest {
protected:
    // A shape with markers, holding a path over waypoints at `positions`.
    TracePath* MakePath(const std::vector<Vector3>& positions) {
        auto* shapeObject = GameObject::Create("Shape");
        shapeObject->SetActive(false);
        shape = shapeObject->AddComponent<TraceShape>();
        startMarker = GameObject::Create("Start", shapeObject->transform())->transform();
        endMarker = GameObject::Create("End", shapeObject->transform())->transform();
        // A place no test path uses, which shows whether the end marker was moved.
        endMarker->setPosition({-9, -9, 0});
        shape->StartMarker = startMarker;
        shape->EndMarker = endMarker;
        auto* pathObject = GameObject::Create("Path", shapeObject->transform());
        auto* path = pathObject->AddComponent<TracePath>();
        for (size_t i = 0; i < positions.size(); ++i) {
            auto* waypoint = GameObject::Create("Waypoint" + std::to_string(i), pathObject->transform());
            waypoint->transform()->setPosition(positions[i]);
            path->Waypoints.emplace_back(waypoint->transform());
        }
        shapeObject->SetActive(true);
        return path;
    }
    TraceShape* shape = nullptr;
    Transform* startMarker = nullptr;
    Transform* endMarker = nullptr;
};

TEST_F(Paths, TwoWaypointsBuildRawThreeSmoothed) {
    TracePath* two = MakePath({{0, 0, 0}, {4, 0, 0}});
    two->BeginPath();
    EXPECT_EQ(two->Points, (std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}}));
    // Three waypoints are enough for smoothing, which adds points between them but keeps both ends
    // exact. The z of 5 stays in the points and is left out of the centre.
    TracePath* three = MakePath({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}});
    three->BeginPath();
    EXPECT_GT(three->get_PointCount(), 3);
    EXPECT_EQ(three->Points.front(), Vector3(0, 0, 5));
    EXPECT_EQ(three->Points.back(), Vector3(2, 2, 5));
    EXPECT_EQ(three->Centre.z, 0.f);
    // Halfway between the two ends x is 1; the corner at (2, 0) pulls the centre further right.
    EXPECT_GT(three->Centre.x, 1.f);
}

TEST_F(Paths, BeginPathBuildsOnceBeginPathAltAlways) {
    TracePath* path = MakePath({{0, 0, 0}, {4, 0, 0}});
    path->BeginPath();
    path->Waypoints[1]->setPosition({8, 0, 0});
    // The path counts as built, so the moved waypoint has no effect here and the end stays at 4.
    path->BeginPath();
    EXPECT_EQ(path->Points.back(), Vector3(4, 0, 0));
    EXPECT_TRUE(path->get_Built());
    path->BeginPathAlt();
    EXPECT_EQ(path->Points.back(), Vector3(8, 0, 0));
    // The centre is worked out again with the points: halfway between 0 and 8 is 4.
    EXPECT_EQ(path->Centre, Vector3(4, 0, 0));
}

TEST_F(Paths, ADestroyedWaypointIsDroppedByTheNextBuild) {
    TracePath* path = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    engine::Object::DestroyImmediate(path->Waypoints[1]->gameObject());
    // Two of the three waypoints are left, which is too few for smoothing, so the points are the
    // raw positions.
    path->Rebuild();
    EXPECT_EQ(path->Waypoints.size(), 2u);
    EXPECT_EQ(path->Points, (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}}));
    path->SetWaypointActive(true, -1);
    // 2 was a valid index before the build dropped a waypoint. Now it is past the end and ignored,
    // just like -1.
    path->SetWaypointActive(true, 2);
    EXPECT_FALSE(path->Waypoints[0]->gameObject()->activeSelf());
    EXPECT_FALSE(path->Waypoints[1]->gameObject()->activeSelf());
    path->SetWaypointActive(true, 1);
    EXPECT_TRUE(path->Waypoints[1]->gameObject()->activeSelf());
}

TEST_F(Paths, AnEmptyPathHasAZeroCentre) {
    TracePath* path = MakePath({});
    path->BeginPath();
    // With no points there is nothing to average, so the centre falls back to zero.
    EXPECT_EQ(path->Centre, Vector3::zero());
    EXPECT_EQ(path->get_FirstPoint(), nullptr);
}

TEST_F(Paths, WaypointsHideAtWakeAndTheMarkersGoToTheEndsAtStart) {
    TracePath* path = MakePath({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
    for (auto& waypoint : path->Waypoints) EXPECT_FALSE(waypoint->gameObject()->activeSelf());
    // Start shows the first waypoint again, as the one to reach first, and places the markers.
    Step();
    EXPECT_TRUE(path->Waypoints[0]->gameObject()->activeSelf());
    EXPECT_FALSE(path->Waypoints[2]->gameObject()->activeSelf());
    EXPECT_EQ(startMarker->position(), Vector3(1, 1, 0));
    EXPECT_EQ(endMarker->position(), Vector3(3, 1, 0));
}

TEST_F(Paths, OneWaypointPlacesOnlyTheStartMarker) {
    MakePath({{5, 6, 0}});
    Step();
    EXPECT_EQ(startMarker->position(), Vector3(5, 6, 0));
    // The only point is already the start, so the end marker stays where MakePath put it.
    EXPECT_EQ(endMarker->position(), Vector3(-9, -9, 0));
}

} // namespace
