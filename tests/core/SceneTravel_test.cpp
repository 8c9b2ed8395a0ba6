// Hub scene travel with placement, spawn-point arrivals, and built-in and content scenes entered
// and left, recorded in order.
#include "core/AddressablesService.h"
#include "core/PlayerSpawner.h"
#include "tests/core/TravelFixture.h"

#include "platform/tween/DOTween.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using lh::PlayerController;
using lh::SceneTransitionHub;
using lh::UserDataStore;
using lh::test::EventLog;

// Runs whole trips through the scene hub and checks its state at each stage. A call starts a trip
// and returns, and the test then steps frames until the player reaches a pose or IsLoading clears.
// A hub load places the player, holds it and releases it, while a built-in or content scene hides
// the hub and gives back the saved pose on return. The shared event log shows the order of what
// was raised on the way.
class SceneTravel : public lh::test::TravelTest {};

// Positions are compared by distance, so that float rounding on the way through the transforms
// does not fail a test.
bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }

TEST_F(SceneTravel, HubLoadRaisesItsStepsInOrderAndSavesThePlacementPose) {
    RecordTravelEvents();
    const Vector3 pose{4.f, 0.f, -3.f};
    const Quaternion turn = Quaternion::Euler(0.f, 90.f, 0.f);
    Vector3 recordedAtDone;
    std::string sceneAtDone = "unset";
    // The action captures locals by reference, so the test has to see the load finish before it
    // returns. It copies the record at the moment it runs, which later shows what had been written
    // by then.
    SceneTransitionHub::LoadSceneAt(1, pose, turn, [&] {
        EventLog::Add("done");
        recordedAtDone = UserDataStore::Data->Current()->PlayerPosition;
        sceneAtDone = UserDataStore::Data->Current()->LastScene;
    });
    // Both values change within the call itself, before any frame is stepped.
    EXPECT_TRUE(SceneTransitionHub::IsLoading);
    EXPECT_EQ(SceneTransitionHub::CurrentSceneIndex, 1);

    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "HubIsland"; }));
    // The scene becomes active before the player is placed, hence a second wait.
    ASSERT_TRUE(StepUntil([&] { return Near(PlayerPosition(), pose); }));
    // Placed, and held still until the release.
    EXPECT_FALSE(player->enabled());
    // The hold acts on the player component alone; the character controller is already enabled at
    // this point.
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(SceneTransitionHub::IsLoading);
    EXPECT_EQ(Quaternion::Angle(camera->transform()->rotation(), turn), 0.f);
    // The position is in the record from placement on, while the player is still held.
    EXPECT_TRUE(Near(UserDataStore::Data->Current()->PlayerPosition, pose));

    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }));
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(EventLog::Joined(", "), "started 1, message SceneLoaded:HubIsland, arrived, done");
    // The save ran after the done action, with the placement pose in the record.
    EXPECT_TRUE(Near(recordedAtDone, pose));
    // The variable began as "unset", so a match shows that the action ran and read LastScene
    // before the save wrote HubIsland.
    EXPECT_EQ(sceneAtDone, "");
    EXPECT_EQ(UserDataStore::Data->Current()->LastScene, "HubIsland");
}

TEST_F(SceneTravel, ReleaseComesAfterATenthOfASecondEvenWithTimeStopped) {
    engine::Time::setTimeScale(0.f);
    SceneTransitionHub::LoadSceneAt(1, {1.f, 0.f, 1.f}, Quaternion::identity());
    ASSERT_TRUE(StepUntil([&] { return !player->enabled(); }));
    // Five frames of 0.01 s make 0.05 s, short of the release; the ten allowed below bring it to
    // 0.15 s, just past the tenth of a second.
    Step(5, 0.01f); // 0.05 s
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(StepUntil([&] { return player->enabled(); }, 10, 0.01f));
    EXPECT_FALSE(SceneTransitionHub::IsLoading);
}

// One lookup: the scene left, the scene entered and the id, in the order LoadSceneAtSpawnPoint
// takes them, with the position the player must end at.
struct SpawnCase {
    const char* name;
    int fromScene, sceneIndex, spawnId;
    Vector3 expected;
};

class SpawnPointArrival : public lh::test::TravelTest, public ::testing::WithParamInterface<SpawnCase> {};

// Island points as (home, linked, id): with id 0 the door of the new scene back to the one left,
// with an id that id linked to the one left, whatever its home; the first match wins.
TEST_P(SpawnPointArrival, FindsTheFirstPointByIdOrByTheDoorBack) {
    // From 2 to 1 with id 0, the first row links to 3, the second to 0, and the third matches
    // ahead of its twin. From 0 to 1 with id 7, the second row matches at once although its home
    // is 4, so the later row with home 1 is not reached.
    islandPoints = {
        {1, 3, 0, {9.f, 0.f, 9.f}, {}},               // a door to another scene
        {4, 0, 7, {5.f, 0.f, 5.f}, {0.f, 90.f, 0.f}}, // id 7 from 0, standing elsewhere
        {1, 2, 0, {1.f, 0.f, 2.f}, {0.f, 90.f, 0.f}}, // the island's door back to 2
        {1, 2, 0, {7.f, 0.f, 7.f}, {}},               // a later twin
        {1, 0, 7, {3.f, 0.f, 8.f}, {}},               // a later id 7 from 0
        {1, 2, 7, {6.f, 0.f, 1.f}, {}},               // id 7, linked elsewhere
    };
    const SpawnCase& c = GetParam();
    SceneTransitionHub::LoadSceneAtSpawnPoint(c.fromScene, c.sceneIndex, c.spawnId);
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }));
    EXPECT_TRUE(Near(PlayerPosition(), c.expected)) << c.name;
    // Rotation (0, 90, 0) faces +x.
    EXPECT_TRUE(Near(player->transform()->forward(), {1.f, 0.f, 0.f})) << c.name;
}

// Test names may not contain spaces, so the case names cannot serve. The generator tells index 0
// from the rest, so a third case needs a name of its own here, as duplicates are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnPointArrival,
    ::testing::Values(SpawnCase{"id 0 finds the door back", 2, 1, 0, {1.f, 0.f, 2.f}},
                      SpawnCase{"an id finds its point linked to the scene left", 0, 1, 7, {5.f, 0.f, 5.f}}),
    [](const auto& info) { return info.index == 0 ? "DoorBack" : "ById"; });

TEST_F(SceneTravel, NoMatchingSpawnPointLogsKeepsThePoseAndStillArrives) {
    RecordTravelEvents();
    player->transform()->setPosition({3.f, 0.f, 3.f});
    // A miss does not stop the trip: the pose from before the load is kept, two errors are logged,
    // and the arrival is still raised so that nothing waits for it forever.
    SceneTransitionHub::LoadSceneAtSpawnPoint(0, 1, 42);
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }));
    EXPECT_TRUE(Near(PlayerPosition(), {3.f, 0.f, 3.f}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no spawn point matches id 42 (from scene 0 to scene 1)"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, lh::PlayerSpawner::NoPoseLog));
    EXPECT_EQ(EventLog::Joined(", "), "started 1, message SceneLoaded:HubIsland, arrived");
}

TEST_F(SceneTravel, UnknownSceneNumberLoadsNothing) {
    RecordTravelEvents();
    SceneTransitionHub::LoadSceneAt(99, {}, Quaternion::identity());
    // A few frames give a load that was started by mistake the time to show itself.
    Step(5);
    EXPECT_FALSE(SceneTransitionHub::IsLoading);
    EXPECT_TRUE(EventLog::Lines().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no hub scene has the number 99"));
}

TEST_F(SceneTravel, BuiltInSceneHidesTheHubAndTheReturnRestoresTheSavedPose) {
    const Vector3 before{2.f, 0.f, 6.f};
    player->transform()->setPosition(before);
    SceneTransitionHub::EnterBuiltInScene(lh::BuiltInSceneId::PaintStudio);
    EXPECT_EQ(SceneTransitionHub::BuiltInSceneName, "PaintStudio");
    // The pose is saved on entry, which is what lets the return ignore where the player has been
    // since.
    EXPECT_TRUE(Near(SceneTransitionHub::SavedPosition, before));
    EXPECT_FALSE(root->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("Easel") != nullptr; }));

    // Somewhere else meanwhile; the return puts the player back.
    player->transform()->setPosition({50.f, 0.f, 50.f});
    SceneTransitionHub::ExitBuiltInScene();
    EXPECT_TRUE(root->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Near(PlayerPosition(), before); }));
    // Nothing has been logged when the player is back in place, so the message about leaving must
    // come after the placement.
    EXPECT_TRUE(EventLog::Lines().empty());
    ASSERT_TRUE(StepUntil([] { return !EventLog::Lines().empty(); }));
    EXPECT_EQ(EventLog::Joined(", "), "message BuiltInSceneLeft:PaintStudio");
    EXPECT_TRUE(player->enabled());
    // The scene's own objects may outlast that message by some frames, so their removal is waited
    // for separately.
    EXPECT_TRUE(StepUntil([] { return engine::GameObject::Find("Easel") == nullptr; }));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Entering the built-in scene PaintStudio"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Leaving the built-in scene PaintStudio"));
}

TEST_F(SceneTravel, LeavingAContentSceneWithNoneOpenLogsAndGivesBackAHiddenHub) {
    // Set by hand, since no scene was entered: a pose this distinct shows whether the exit
    // restored it.
    SceneTransitionHub::SavedPosition = {8.f, 0.f, 1.f};
    SceneTransitionHub::ExitContentScene(); // hub shown: only the log
    Step(20);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, lh::AddressablesService::NoContentSceneLog));
    EXPECT_FALSE(Near(PlayerPosition(), {8.f, 0.f, 1.f}));

    // With the hub hidden the same call has something to undo, so it shows the root at once and
    // puts the player at the saved pose.
    root->Hide();
    SceneTransitionHub::ExitContentScene();
    EXPECT_TRUE(root->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Near(PlayerPosition(), {8.f, 0.f, 1.f}); }));
    Step(20);
    EXPECT_TRUE(EventLog::Lines().empty()); // nothing was left
    EXPECT_FALSE(exitButton->gameObject()->activeSelf());
}

TEST_F(SceneTravel, ContentKeyThatOpensNothingGivesTheHubBack) {
    SceneTransitionHub::EnterContentScene("Nowhere");
    EXPECT_EQ(SceneTransitionHub::ContentKey, "Nowhere");
    // The hub is back before a frame is stepped, so a failed open does not leave the learner with
    // a hidden hub.
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_FALSE(exitButton->gameObject()->activeSelf());
    Step(2);
    EXPECT_EQ(engine::FindObjectOfType<lh::ContentFader>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SceneTransitionHub::ContentSceneFailedLog));
    EXPECT_TRUE(EventLog::Lines().empty());
}

} // namespace
