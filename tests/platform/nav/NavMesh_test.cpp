// Bake and queries on a floor split by a wall with an opening, plus an island beyond a gap.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"

using namespace engine;

namespace {

// The fixture bakes one mesh from a walled floor and a separate island, and the tests then query
// it through the static NavMesh functions. Build makes its result the active mesh for the whole
// process, so SetUp bakes afresh and TearDown clears, and no test inherits another's mesh. Queries
// report through their return value and fill a path or a hit that the caller passes in. The tests
// outside the fixture have no such cleanup and manage the active mesh themselves.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Main floor 20 x 10; a wall at x = 10 from z = 0 to z = 7 leaves an opening at the far side.
        geometry.AddFloor(0, 0, 20, 10);
        // The arguments are centre and size: x runs from 9.75 to 10.25, y from 0 to 2.5 and z from
        // 0 to 7, so the box stands on the floor.
        geometry.AddBox({10.f, 1.25f, 3.5f}, {0.5f, 2.5f, 7.f});
        // An island 4 m beyond the floor's right edge.
        geometry.AddFloor(24, 0, 30, 10);
        // A fatal failure here makes gtest skip the test body, so no test queries a mesh that was
        // not baked.
        ASSERT_TRUE(NavMesh::Build(geometry.vertices(), geometry.triangles()));
    }
    void TearDown() override { NavMesh::Clear(); }

    NavMeshGeometry geometry;
    NavMeshPath path;
};

TEST_F(NavMeshTest, PathGoesAroundTheWallThroughTheOpening) {
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 2}, {15, 0, 2}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto& c = path.corners();
    // At least the start, two turns round the wall's end and the target.
    ASSERT_GE(c.size(), 4u);
    EXPECT_NEAR(c.front().x, 5.f, 0.2f);
    EXPECT_NEAR(c.front().z, 2.f, 0.2f);
    EXPECT_NEAR(c.back().x, 15.f, 0.2f);
    EXPECT_NEAR(c.back().z, 2.f, 0.2f);
    // The inner corners round the wall's end (z = 7) on the open side.
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        EXPECT_GT(c[i].z, 7.f) << "corner " << i;
        EXPECT_LT(c[i].z, 10.f) << "corner " << i;
    }
    // Each leg from z = 2 up to the wall's end covers about 5 by 5, or 7.07, so both give 14.14
    // and the bound is 13.64. A line straight through the wall would be only 10.
    EXPECT_GT(path.Length(), 2.f * std::sqrt(25.f + 25.f) - 0.5f);
}

TEST_F(NavMeshTest, StraightLineWhenNothingIsInTheWay) {
    // z = 8.5 lies in the opening between 7 and 10, so only the two end points remain as corners.
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 8.5f}, {18, 0, 8.5f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners().size(), 2u);
}

TEST_F(NavMeshTest, TargetAcrossTheGapGivesAPartialPathToTheNearestEdge) {
    // A partial path also returns true, so callers must read the status to learn whether the
    // target was reached.
    ASSERT_TRUE(NavMesh::CalculatePath({15, 0, 5}, {27, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners().empty());
    const Vector3 last = path.corners().back();
    EXPECT_LT(last.x, 20.f);
    EXPECT_GT(last.x, 19.f);
}

TEST_F(NavMeshTest, TargetsOffTheMeshGiveAnInvalidPath) {
    struct Case {
        Vector3 from, to;
        const char* what;
    };
    // The last case keeps x and z on the floor and moves only the height, which shows that
    // vertical distance counts too.
    const Case cases[] = {
        {{15, 0, 5}, {60, 0, 60}, "target far from any floor"},
        {{60, 0, 60}, {15, 0, 5}, "source far from any floor"},
        {{5, 0, 5}, {5, 9, 5}, "target high above the floor"},
    };
    for (const Case& k : cases) {
        path.corners_.push_back({1, 2, 3}); // stale corners must go
        EXPECT_FALSE(NavMesh::CalculatePath(k.from, k.to, NavMesh::AllAreas, path)) << k.what;
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid) << k.what;
        EXPECT_TRUE(path.corners().empty()) << k.what;
    }
}

TEST_F(NavMeshTest, AreaMaskWithoutWalkableFindsNothing) {
    // The same two points give a complete path with AllAreas, so the mask alone causes the
    // failure.
    EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 2}, {15, 0, 2}, 1 << NavMesh::NotWalkableArea, path));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 2.f, 0));
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 2.f, NavMesh::GetAreaMask(NavMesh::WalkableArea)));
    EXPECT_EQ(hit.mask, 1);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 5}, hit, 2.f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 5.f, 0.01f);
    EXPECT_NEAR(hit.position.z, 5.f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.f, 0.2f);
    EXPECT_NEAR(hit.distance, 1.f, 0.2f);

    // Inside the wall: the nearest walkable point is beside it, a radius away.
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 3}, hit, 2.f, NavMesh::AllAreas));
    // Half the wall's thickness, 0.25, plus a radius of 0.5 gives 0.75; the bound leaves 0.05 of
    // slack.
    EXPECT_GE(std::abs(hit.position.x - 10.f), 0.7f);
}

TEST_F(NavMeshTest, SamplePositionMissLeavesInfinity) {
    NavMeshHit hit;
    // Finite values are planted first, so the infinities below prove that a miss overwrites the
    // position.
    hit.position = {1, 2, 3};
    EXPECT_FALSE(NavMesh::SamplePosition({5, 6, 5}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.position.y) && std::isinf(hit.position.z));
    EXPECT_TRUE(std::isinf(hit.distance));
    // A huge radius finds the mesh from far away (the wandering search uses 500).
    EXPECT_TRUE(NavMesh::SamplePosition({100, 50, 100}, hit, 500.f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, -1.f, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesTheOpening) {
    NavMeshHit hit;
    // True means the ray was blocked. It stops at about 10 - 0.25 - 0.5 = 9.25, and the normal
    // points back along -x towards the start.
    EXPECT_TRUE(NavMesh::Raycast({5, 0, 2}, {15, 0, 2}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 9.25f, 0.3f);
    EXPECT_LT(hit.normal.x, -0.9f);
    EXPECT_FALSE(NavMesh::Raycast({2, 0, 8.5f}, {18, 0, 8.5f}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
}

TEST(NavMeshNoMesh, QueriesMissWithoutAnActiveMesh) {
    NavMesh::Clear();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.f, NavMesh::AllAreas));
    EXPECT_TRUE(std::isinf(hit.position.x));
}

TEST(NavMeshBuild, BadGeometryIsRefusedWithAnErrorAndKeepsTheActiveMesh) {
    LogCapture cap;
    NavMeshGeometry floor;
    floor.AddFloor(0, 0, 10, 10);
    auto good = NavMesh::Build(floor.vertices(), floor.triangles());
    ASSERT_TRUE(good);

    const std::vector<Vector3> verts{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three vertices allow the indices 0 to 2, so 3 is one past the end.
    const std::vector<int> outOfRange{0, 1, 3};
    const std::vector<int> partial{0, 1};
    EXPECT_FALSE(NavMesh::Build(verts, outOfRange));
    EXPECT_FALSE(NavMesh::Build(verts, partial));
    EXPECT_FALSE(NavMesh::Build({}, {}));
    NavMeshBuildSettings zeroCell;
    zeroCell.voxelSize = 0.f;
    EXPECT_FALSE(NavMesh::Build(floor.vertices(), floor.triangles(), zeroCell));
    // A floor narrower than the agent erodes away entirely.
    NavMeshGeometry ledge;
    ledge.AddFloor(0, 0, 0.6f, 10);
    EXPECT_FALSE(NavMesh::Build(ledge.vertices(), ledge.triangles()));
    // One error for each refused build: bad index, incomplete triangle, empty input, zero voxel
    // size and the eroded ledge.
    EXPECT_EQ(cap.Count(LogType::Error), 5);
    EXPECT_EQ(NavMesh::active(), good);
    NavMesh::Clear();
}

TEST(NavMeshBuild, DownFacingTrianglesAreNotWalkable) {
    // The same floor wound the other way is a ceiling.
    const std::vector<Vector3> verts{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    // The winding decides the facing: for 0, 1, 2 the edge product (0,0,10) x (10,0,10) gives y =
    // +100, and swapping the last two indices gives -100.
    const std::vector<int> down{0, 2, 1, 0, 3, 2};
    LogCapture cap;
    EXPECT_FALSE(NavMeshData::Build(verts, down));
    const std::vector<int> up{0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(NavMeshData::Build(verts, up));
}

} // namespace
