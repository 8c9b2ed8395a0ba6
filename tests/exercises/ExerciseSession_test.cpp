// The end of an exercise against the real local web service: the result, the points booked once
// into the stored record with fewer than three marks and not with three, the end buttons that
// lock on the first press, the way back to the hub at the saved pose, and the replay.
#include "core/AppSettings.h"
#include "core/GameManager.h"
#include "core/JsonBody.h"
#include "core/RecordDatabase.h"
#include "core/SceneTransitionHub.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "hub/player/PlayerController.h"
#include "lessons/PointsCounter.h"
#include "lessons/UserDataStore.h"
#include "platform/object/Resources.h"
#include "server/Service.h"
#include "tests/core/CoreTest.h"
#include "tests/core/LocalServiceFixture.h"
#include "tests/exercises/ExerciseScene.h"

#include <memory>
#include <string>

namespace lh::test {
namespace {

class ExerciseSession : public CoreTest, protected WithLocalService {
protected:
    // The order matters: the service has to run with its account before the sign-in, and the
    // record is put in the store last. It starts with 5 points, so a single booking of 10 gives 15
    // and a double one would give 25.
    void SetUp() override {
        CoreTest::SetUp();
        StartService(
            [](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", false, {"course-a"})); });
        settings = MakeSettings();
        SignIn();

        auto record = std::make_shared<UserData>();
        record->Profile.Id = "ann-profile";
        record->Profile.Points = 5;
        record->Courses.emplace_back();
        record->Courses[0].CourseKey = "course-a";
        // None of the exercises played here gives 7 marks, so a 7 found later means that nothing
        // was recorded.
        record->Courses[0].Curriculum.LastExerciseMarks = 7;
        // The marks are written to the current course, so one has to be chosen before an exercise
        // ends.
        record->SetCurrent(0);
        UserDataStore::SetData(record);
        UserDataStore::Token = "ann-profile";
    }
    void TearDown() override {
        service->Stop();
        CoreTest::TearDown();
    }

    void SignIn() { ASSERT_TRUE(SignInAs("ann", "ann-Secret-41")); }

    // Plays the exercise with `wrongDrops` wrong answers first, then every right one.
    void Play(int wrongDrops) {
        // Items and places pair up by index: item 0 on place 0 is right, and item 0 on place 1 is
        // the wrong answer used below.
        scene.Build({"Cat", "Dog"}, {"CatBasket", "DogKennel"},
                    [](MatchScreen& s) { s.Config.MarkWrongAnswers = true; });
        Step(90);
        for (int i = 0; i < wrongDrops; ++i) {
            ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(1));
            // Leaves a third of a second before the same item is picked up again.
            Step(20);
        }
        ExerciseScene::DragTo(0, ExerciseScene::PieceScreen(0));
        ExerciseScene::DragTo(1, ExerciseScene::PieceScreen(1));
        // No frame is stepped after the last drop, so the completion has to be raised by the drop
        // itself.
        ASSERT_TRUE(scene.screen->CompletionRaised());
    }

    // Saves as the message after an end action does, and reads what the service stored.
    std::optional<UserData> SaveAndRead() {
        // Waiting for the count to pass its old value, not just to be above zero, makes a further
        // call wait for its own response and not accept an earlier one.
        int before = saves;
        AppSettings::Api->ResponseReceived = [this](const std::string&) { ++saves; };
        UserDataStore::SaveProgress();
        // The stored record is read only after the response, as it could still be the old one
        // before that. If none comes in time the result is empty.
        if (!StepWhileWaiting([&] { return saves > before; })) return std::nullopt;
        auto stored = engine::JsonUtility::FromJson<UserData>(service->StoredUserRecord("ann").value_or(""));
        if (!stored) return std::nullopt;
        return *stored;
    }

    AppSettings* settings = nullptr;
    ExerciseScene scene;
    int saves = 0;
};

// The first end action books the points. The two that follow call the result directly, past the
// locked buttons, so the rule of booking once has to hold there too.
TEST_F(ExerciseSession, FewerThanThreeMarksAddThePointsOnceAndRecordTheMarks) {
    Play(2);
    EXPECT_EQ(scene.result->ResultText->text(), "Well done! You earned 10 points.");
    scene.exitButton->Button->onClick.Invoke();
    scene.result->Exit();
    scene.result->Replay();
    EXPECT_FALSE(scene.exitButton->IsInteractable());
    EXPECT_FALSE(scene.replayButton->IsInteractable());

    auto stored = SaveAndRead();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Profile.Points, 15);
    EXPECT_EQ(stored->Courses[0].Curriculum.LastExerciseMarks, 2);
}

// Three wrong answers do not stop the exercise from being finished. The marks are stored all the
// same, but the points stay at 5.
TEST_F(ExerciseSession, ThreeMarksShowTheOtherResultAndAddNoPoints) {
    Play(3);
    EXPECT_TRUE(scene.marks->IsComplete());
    EXPECT_EQ(scene.result->ResultText->text(), "Well done! Try again for points.");
    scene.result->Exit();

    auto stored = SaveAndRead();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Profile.Points, 5);
    EXPECT_EQ(stored->Courses[0].Curriculum.LastExerciseMarks, 3);
}

TEST_F(ExerciseSession, TheStarsRevealAndTheButtonsStayLockedOnceAnEndButtonWasPressed) {
    Play(0);
    for (auto& star : scene.result->Stars) EXPECT_FALSE(star->activeSelf());
    Step(60 * 3);
    for (auto& star : scene.result->Stars) EXPECT_TRUE(star->activeSelf());
    // The buttons unlock some time after the stars are shown, so up to five more seconds are
    // allowed for it.
    StepUntil([&] { return scene.exitButton->IsInteractable(); }, 60 * 5);
    EXPECT_TRUE(scene.replayButton->IsInteractable());

    scene.result->Replay(); // no content scene was opened: the reload has nothing to open
    // Six seconds are enough for a late unlock to show, if the press had not ended it for good.
    Step(60 * 6);
    EXPECT_FALSE(scene.exitButton->IsInteractable());
    EXPECT_FALSE(scene.replayButton->IsInteractable());
    // Replay books the points just as Exit does, 5 + 10 = 15, and the Exit below finds them
    // already booked.
    EXPECT_EQ(PointsCounter::Points(), 15);
    scene.result->Exit();
    EXPECT_EQ(PointsCounter::Points(), 15);
}

TEST_F(ExerciseSession, ExitShowsTheHubAndPlacesThePlayerAtTheSavedPose) {
    auto* hub = engine::GameObject::Create("Hub");
    auto* manager = hub->AddComponent<GameManager>();
    auto* player = engine::GameObject::Create("Player", hub->transform())->AddComponent<PlayerController>();
    manager->Player = player;
    Step();
    // The pose is saved before the hub is hidden and lies away from the origin, so the player can
    // be there only by being placed.
    SceneTransitionHub::SavedPosition = engine::Vector3(4, 0, -2);
    SceneTransitionHub::SavedRotation = engine::Quaternion::Euler(0, 90, 0);
    manager->Hide();

    Play(1);
    scene.result->Exit();
    Step(5);
    EXPECT_TRUE(hub->activeSelf());
    EXPECT_EQ(player->transform()->position(), engine::Vector3(4, 0, -2));
    EXPECT_EQ(PointsCounter::Points(), 15);
}

// The scene is built but no answer is given, so Exit has no outcome to book: points and marks keep
// the 5 and 7 from the set-up, and a log line tells why.
TEST_F(ExerciseSession, AnEndButtonBeforeAnyCompletionBooksNothing) {
    scene.Build({"Cat"}, {"CatBasket"});
    Step(5);
    scene.result->Exit();
    EXPECT_EQ(PointsCounter::Points(), 5);
    EXPECT_EQ(UserDataStore::Data->Current()->Curriculum.LastExerciseMarks, 7);
    EXPECT_TRUE(log.Contains(ExerciseSessionController::NothingToBookLog));
}

} // namespace
} // namespace lh::test
