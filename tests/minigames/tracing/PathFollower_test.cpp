// The path follower: its step, arrival radius, walking order with and without loop, the heading and
// the pulse on one-point paths.
#include "minigames/tracing/PathFollower.h"

#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using lh::PathFollower;
using lh::TracePath;

// Make() leaves the path, the image object and the list of visits in the fields. With two
// followers in one test, path and hand belong to the later one, while visits collects from both.
class Followers : public lh::test::TracingTest {
protected:
    // A follower on a path whose points (and waypoints) are `points`, set up by its Start.
    PathFollower* Make(const std::vector<Vector3>& points, bool loop = true) {
        auto* pathObject = GameObject::Create("Path");
        path = pathObject->AddComponent<TracePath>();
        for (const Vector3& p : points) {
            auto* waypoint = GameObject::Create("Waypoint", pathObject->transform());
            waypoint->transform()->setPosition(p);
            path->Waypoints.emplace_back(waypoint->transform());
        }
        path->Points = points;
        // The points are filled in by hand and marked as built, so the follower walks exactly the
        // points a test gives.
        path->Built = true;
        auto* go = GameObject::Create("Hand");
        go->SetActive(false);
        auto* follower = go->AddComponent<PathFollower>();
        follower->path = path;
        follower->loop = loop;
        hand = GameObject::CreateUI("Image");
        hand->transform()->SetParent(go->transform(), false);
        hand->AddComponent<engine::Image>();
        go->SetActive(true);
        Step(1, 0.02f); // Start: Init
        // Added after the frame that runs Start. The event comes after the index has moved on, so
        // a visit records the next point and not the one reached: arriving on point 0 of a longer
        // path adds a 1.
        follower->arrivalEvent.AddListener(
            engine::Action<>([this, follower] { visits.push_back(follower->currentIndex); }));
        return follower;
    }
    TracePath* path = nullptr;
    GameObject* hand = nullptr;
    std::vector<int> visits;
};

TEST_F(Followers, OneFrameMovesSpeedTimesTheFrameAndNeverPastTheTarget) {
    PathFollower* follower = Make({{0, 0, 0}, {1, 0, 0}});
    follower->arrivalDistance = 0.f;
    follower->StartFollowing();
    EXPECT_TRUE(hand->GetComponent<engine::Image>()->enabled());
    Step(1, 0.02f); // on point 0 already: on to point 1
    Step(1, 0.02f);
    // 0.06 in a frame of 0.02 s is a speed of 3 units a second. The second path is 0.05 long,
    // shorter than one such step, so its follower has to land on the end point exactly.
    EXPECT_NEAR(follower->transform()->position().x, 0.06f, 1e-5f);
    PathFollower* close = Make({{5, 0, 0}, {5.05f, 0, 0}});
    close->arrivalDistance = 0.f;
    close->StartFollowing();
    Step(2, 0.02f);
    EXPECT_EQ(close->transform()->position(), Vector3(5.05f, 0, 0));
}

TEST_F(Followers, TheArrivalDistanceIsMadeNonNegativeAndWidenedByTheOffset) {
    auto* go = GameObject::Create("Hand");
    go->SetActive(false);
    auto* follower = go->AddComponent<PathFollower>();
    follower->arrivalDistance = -0.2f;
    follower->radiusOffset = {0.3f, 0.4f};
    go->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(follower->arrivalDistance, 0.2f);
    // The sign of -0.2 is dropped at start-up, and the length of the offset (0.3, 0.4), which is
    // 0.5, is added: 0.2 + 0.5 = 0.7.
    EXPECT_FLOAT_EQ(follower->get_ArrivalRadius(), 0.7f);
    EXPECT_FALSE(follower->moving);
}

TEST_F(Followers, ALoopWalksRoundForwardAndBackward) {
    PathFollower* follower = Make({{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}});
    // Far smaller than the 0.1 between the points, so they are reached one by one and the order of
    // visits is clear.
    follower->arrivalDistance = 0.001f;
    follower->StartFollowing();
    Step(20, 0.02f);
    ASSERT_GE(visits.size(), 5u);
    EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
    follower->Stop();
    EXPECT_EQ(follower->currentIndex, 0);
    visits.clear();
    // Back on point 0, the first frame is an arrival again. Walking in reverse, the index goes
    // from 0 below the start and round to 3, the last of the four points.
    follower->transform()->setPosition({0, 0, 0});
    follower->reversed = true;
    follower->StartFollowing();
    Step(3, 0.02f);
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits[0], 3);
}

TEST_F(Followers, WithoutLoopTheWalkEndsOnTheLastPointWithOneEvent) {
    PathFollower* follower = Make({{0, 0, 0}, {0.05f, 0, 0}}, false);
    follower->StartFollowing();
    Step(10, 0.02f);
    // The index recorded on the last arrival is 2, one more than the last valid index of this
    // two-point path. Code that reads currentIndex in the event has to allow for that when loop is
    // off.
    EXPECT_EQ(visits, (std::vector<int>{1, 2})); // the last arrival moves past the end and stops there
    EXPECT_TRUE(follower->arrived);
    EXPECT_EQ(follower->transform()->position(), Vector3(0.05f, 0, 0));
    Step(5, 0.02f);
    EXPECT_EQ(visits.size(), 2u);
}

TEST_F(Followers, TurningToTheHeadingFacesMinusNinetyAlongPlusX) {
    PathFollower* follower = Make({{0, 0, 0}, {100, 0, 0}});
    follower->turnToHeading = true;
    follower->StartFollowing();
    Step(200, 0.02f);
    // Heading along plus x is a z angle of -90, which reads back as 270. At 3 units a second the
    // 200 frames cover 12 of the 100 units, so the follower is still on its way while the turn
    // settles.
    EXPECT_NEAR(follower->transform()->eulerAngles().z, 270.f, 0.5f);
}

TEST_F(Followers, PauseKeepsTheIndexStopResetsItAndAShorterPathStartsFromZero) {
    PathFollower* follower = Make({{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}});
    follower->arrivalDistance = 0.001f;
    follower->StartFollowing();
    Step(3, 0.02f);
    follower->Pause();
    const int index = follower->currentIndex;
    // The index must be past 1 here, because only then is it out of range for the two-point path
    // set next. StartFollowing() has to notice that and begin at 0; a pause on a path of the same
    // length would go on from where it was.
    EXPECT_GT(index, 1);
    EXPECT_FALSE(follower->moving);
    follower->path->Points = {{0, 0, 0}, {1, 0, 0}};
    follower->StartFollowing();
    EXPECT_EQ(follower->currentIndex, 0);
    EXPECT_EQ(follower->target, Vector2(0, 0));
    follower->Stop();
    EXPECT_EQ(follower->currentIndex, 0);
    EXPECT_FALSE(hand->GetComponent<engine::Image>()->enabled());
    follower->GoTo(7);
    EXPECT_FALSE(follower->moving);
}

TEST_F(Followers, AOnePointPathPulsesAndALongerOneRestsThePulse) {
    PathFollower* follower = Make({{2, 2, 0}});
    auto* pulse = follower->gameObject()->AddComponent<lh::ScalePulse>();
    follower->pulse = pulse;
    Step();
    follower->StartFollowing();
    EXPECT_TRUE(pulse->playing);
    EXPECT_EQ(follower->transform()->position(), Vector3(2, 2, 0));
    auto* waypoint = GameObject::Create("Second");
    // Just the waypoint list grows; Points still holds one entry. The choice between pulsing and
    // walking therefore depends on the number of waypoints.
    path->Waypoints.emplace_back(waypoint->transform());
    // A scale that is not the rest scale, so the last check shows that it was put back.
    follower->transform()->setLocalScale({3, 3, 3});
    follower->StartFollowing();
    EXPECT_FALSE(pulse->playing);
    EXPECT_EQ(follower->transform()->localScale(), pulse->restScale);
}

} // namespace
