// The agent's steering readings and settings: the path it would take, the velocity it wants, the
// corner it heads for, turning toward its motion, avoidance levels and a crowd of a thousand.
#include <gtest/gtest.h>

#include <vector>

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

// Drives agents on the walled floor through the fixture's MakeAgent and Step, then reads back what
// they intend to do as well as where they are. A destination only shows in the steering readings
// after stepping, so each test sets its options, asks for a destination, steps and then reads. The
// wall between (5, 0, 2) and (15, 0, 2) forces a detour toward larger z, which makes a real path
// easy to tell from a straight line.
class NavMeshAgentSteeringTest : public lh::test::WalledFloor {};

TEST_F(NavMeshAgentSteeringTest, CalculatePathLeavesTheAgentAlone) {
    NavMeshAgent* agent = MakeAgent({5, 0, 2});
    NavMeshPath path;
    EXPECT_TRUE(agent->CalculatePath({15, 0, 2}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // The straight line is 10 long. A route bending near (10, 7) is about 7.07 + 7.07 = 14.1, so
    // more than 14 means the path goes round the wall.
    EXPECT_GT(path.Length(), 14.f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    // Either a refusal or a path that is not complete is accepted; only a claim of a complete path
    // to that point fails.
    EXPECT_FALSE(agent->CalculatePath({50, 0, 50}, path) && path.status() == NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshAgentSteeringTest, SteeringReadingsAndTheTurnTowardTheMotion) {
    NavMeshAgent* agent = MakeAgent({5, 0, 2});
    EXPECT_EQ(agent->steeringTarget(), agent->transform()->position()) << "its position without a path";
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
    agent->angularSpeed = 90.f;
    ASSERT_TRUE(agent->SetDestination({15, 0, 2}));
    Step(2);
    // Round the wall's end first.
    const Vector3 corner = agent->steeringTarget();
    EXPECT_GT(corner.z, 6.5f);
    EXPECT_LT(corner.x, 11.f);
    EXPECT_GT(agent->desiredVelocity().magnitude(), 0.f);
    Step(60);
    // Turning is limited by angularSpeed, so the facing is checked after 60 more steps. A dot
    // product above 0.9 means within about 26 degrees, and it also needs the agent to be moving,
    // as a zero velocity would give 0.
    const Vector3 f = agent->transform()->forward();
    const Vector3 v = agent->velocity().normalized();
    EXPECT_GT(Vector3::Dot(f, v), 0.9f) << "faces its motion";

    NavMeshAgent* fixed = MakeAgent({5, 0, 8});
    fixed->updateRotation = false;
    // The walk goes toward -X while identity faces +Z, so any turn toward the motion would change
    // the rotation.
    fixed->SetDestination({1, 0, 8});
    Step(30);
    EXPECT_EQ(fixed->transform()->rotation(), Quaternion::identity());
}

TEST_F(NavMeshAgentSteeringTest, AvoidanceLevelsReachTheCrowd) {
    NavMeshAgent* agent = MakeAgent({5, 0, 2});
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::HighQualityObstacleAvoidance);
    agent->setObstacleAvoidanceType(ObstacleAvoidanceType::NoObstacleAvoidance);
    agent->SetDestination({15, 0, 2});
    Step(10);
    EXPECT_TRUE(agent->hasPath());
    // The level is changed again in mid-walk; the agent must keep moving without a new
    // destination.
    agent->setObstacleAvoidanceType(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    Step(10);
    EXPECT_GT(agent->velocity().magnitude(), 0.f);
}

TEST_F(NavMeshAgentSteeringTest, ACrowdHoldsAThousandAgents) {
    std::vector<NavMeshAgent*> all;
    // Lays out 40 columns by 25 rows, x from 0.5 to 18.05 and z from 8 to 9.68, clear of the wall.
    // i / 40 is integer division and gives the row.
    for (int i = 0; i < 1000; ++i) all.push_back(MakeAgent({0.5f + (i % 40) * 0.45f, 0.f, 8.f + (i / 40) * 0.07f}));
    int on = 0;
    for (NavMeshAgent* a : all) on += a->isOnNavMesh() ? 1 : 0;
    EXPECT_EQ(on, 1000);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
