// Agents on a floor with a wall: the walk along the path at the agent's speed, the stop within the
// stopping distance, the pending and arrived readings, a disabled agent, and transforms moved from
// outside.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshCrowd.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "tests/platform/nav/WalledFloor.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Follows agents through whole walks on the walled floor: a destination is set, the crowd is
// stepped, and position, velocity and remaining distance are read from the agent and its
// transform. SetDestination only queues the request, and the path appears with a later step, so
// tests step before they rely on it. Walks at z = 8.5 pass beyond the wall's end and run straight
// along x, which lets the expected distances be read off the x coordinate. Later tests interrupt a
// walk by stopping, disabling, moving or warping the agent, or by replacing the mesh.
class NavMeshAgentTest : public lh::test::WalledFloor {};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAtItsSpeedAndArrives) {
    NavMeshAgent* agent = MakeAgent({5, 0, 2});
    agent->setSpeed(2.f);
    ASSERT_TRUE(agent->SetDestination({15, 0, 2}));
    EXPECT_TRUE(agent->pathPending());
    // While the path is pending the distance is infinite, so a caller that tests for a small
    // remaining distance does not take a fresh request for an arrival.
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    EXPECT_NEAR(agent->destination().x, 15.f, 0.05f);

    Step();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    const float first = agent->remainingDistance();
    EXPECT_GT(first, 14.f); // round the wall's end, not through it

    float fastest = 0.f;
    float maxZ = 0.f;
    // The condition also records the highest speed and the largest z, so the checks below cover
    // the walk and not only its end. It waits for a velocity of exactly zero, which means the
    // agent must come to a full halt within the limit of 1200.
    ASSERT_TRUE(StepUntil(
        [&] {
            fastest = std::max(fastest, agent->velocity().magnitude());
            maxZ = std::max(maxZ, agent->transform()->position().z);
            return agent->velocity().magnitude() == 0.f;
        },
        1200));
    EXPECT_LE(agent->remainingDistance(), NavMeshCrowd::ArrivalDistance);
    EXPECT_LE(fastest, 2.f + 1e-3f);
    // The direct line stays at z = 2, so reaching z above 7 shows that the agent really walked
    // round the wall.
    EXPECT_GT(maxZ, 7.f);
    EXPECT_NEAR(agent->transform()->position().x, 15.f, 0.1f);
    // Arriving does not drop the path; hasPath alone therefore cannot tell a walking agent from
    // one that has arrived.
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, StopsWithinItsStoppingDistance) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    agent->setStoppingDistance(3.f);
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(600);
    const float x = agent->transform()->position().x;
    // The goal is at x = 18 and the stopping distance is 3, so the agent should rest near x = 15.
    // The lower bound catches a stop that comes too early.
    EXPECT_GT(x, 14.5f);
    EXPECT_LE(x, 15.1f);
    EXPECT_LE(agent->remainingDistance(), 3.f);
    EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
}

// The measure is kept between reads of one frame; every step and every new path measures again.
TEST_F(NavMeshAgentTest, TheRemainingDistanceFollowsEveryStepAndEveryNewPath) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step();
    float before = agent->remainingDistance();
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const float now = agent->remainingDistance();
        // A second read in the same frame must give the identical value.
        EXPECT_EQ(agent->remainingDistance(), now);
        EXPECT_NEAR(now, 18.f - agent->transform()->position().x, 0.05f);
        // Frames 0 to 5 are left out of the check; from frame 6 on each step must bring the agent
        // strictly closer.
        if (frame > 5) { EXPECT_LT(now, before); }
        before = now;
    }
    ASSERT_TRUE(agent->SetDestination({8, 0, 8.5f}));
    Step();
    // The agent may be on either side of x = 8 by now, hence the absolute value. A measure left
    // over from the old goal at 18 would be far off.
    EXPECT_NEAR(agent->remainingDistance(), std::fabs(8.f - agent->transform()->position().x), 0.05f);
}
TEST_F(NavMeshAgentTest, NoPathReadsZeroAndAStoppedAgentHolds) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    EXPECT_FALSE(agent->hasPath());
    // No path reads 0, the same as standing on the goal, so callers need hasPath or pathPending to
    // tell the two apart.
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(10);
    agent->setIsStopped(true);
    // The position is taken before the next step, so the tiny tolerance also rules out coasting on
    // after the stop.
    const Vector3 held = agent->transform()->position();
    Step(30);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 1e-3f);
    // Stopping only pauses: the path is kept, and the walk resumes below without another
    // SetDestination.
    EXPECT_TRUE(agent->hasPath());
    agent->setIsStopped(false);
    Step(30);
    EXPECT_GT(agent->transform()->position().x, held.x + 0.5f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentStaysAndRefusesADestination) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(5);
    agent->setEnabled(false);
    const Vector3 held = agent->transform()->position();
    // Disabling drops the path, and both SetDestination and Warp report failure. The position is
    // then compared exactly, because nothing may write to the transform any more.
    EXPECT_FALSE(agent->SetDestination({2, 0, 2}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({5, 0, 5}));
    Step(30);
    EXPECT_TRUE(agent->transform()->position().Equals(held));
}

TEST_F(NavMeshAgentTest, ATargetFarFromTheMeshIsRefused) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    EXPECT_FALSE(agent->SetDestination({60, 0, 60}));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, AMovedTransformKeepsTheWalkToTheDestination) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(5);
    // Jumps the agent forward from outside. The next step has to take up the new position instead
    // of writing its own old one back, which would put x far below 13.9.
    agent->transform()->setPosition({14, 0, 8.5f});
    Step();
    EXPECT_GT(agent->transform()->position().x, 13.9f);
    // This cannot end early on a pending path, since the distance is infinite until the path is
    // there.
    ASSERT_TRUE(StepUntil([&] { return agent->remainingDistance() < 0.05f; }, 600));
    EXPECT_NEAR(agent->transform()->position().x, 18.f, 0.1f);
}

TEST_F(NavMeshAgentTest, WarpDropsThePath) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(5);
    ASSERT_TRUE(agent->Warp({15, 0, 2}));
    EXPECT_FALSE(agent->hasPath());
    // Without a path the agent must stay where it was put; a leftover goal would pull it back
    // toward (18, 0, 8.5).
    Step(30);
    EXPECT_NEAR(agent->transform()->position().x, 15.f, 0.05f);
    EXPECT_NEAR(agent->transform()->position().z, 2.f, 0.05f);
}

TEST_F(NavMeshAgentTest, ANewlyActiveMeshTakesTheAgentsOverAndTheirWalkGoesOn) {
    NavMeshAgent* agent = MakeAgent({2, 0, 8.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 8.5f}));
    Step(5);
    // A plain floor without the wall, built in mid-walk so that the agent has to move over to the
    // new mesh with its destination intact.
    NavMeshGeometry open;
    open.AddFloor(0, 0, 20, 10);
    ASSERT_TRUE(NavMesh::Build(open.vertices(), open.triangles()));
    Step();
    // After one step the new path may be ready or still pending; losing both would mean the
    // destination was forgotten.
    EXPECT_TRUE(agent->hasPath() || agent->pathPending());
    ASSERT_TRUE(StepUntil([&] { return agent->velocity().magnitude() == 0.f; }, 1200));
    // An agent that lost its goal would also stand still, so the final position is what proves
    // that the walk was finished.
    EXPECT_NEAR(agent->transform()->position().x, 18.f, 0.1f);
}

} // namespace
