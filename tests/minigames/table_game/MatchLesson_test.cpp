// A lesson's signal step waiting for the table game completes when a match ends.
#include "tests/minigames/table_game/TableGameTest.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "lessons/LessonController.h"
#include "lessons/LessonRun.h"
#include "lessons/PopupPanel.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "tests/lessons/PopupFixture.h"

namespace lh::table_game::test {
namespace {

// Adds to the table what a lesson needs: user data with a current course, a game manager with its
// menu and popups, and a lesson controller.
class MatchLessonTest : public TableGameTest {
protected:
    void SetUp() override {
        TableGameTest::SetUp();
        // The signals, the transition hub, the pending lesson and the user data are static and
        // would carry over from an earlier test, so they are put into a known state before objects
        // are created.
        GameSignals::ResetSignals();
        SceneTransitionHub::Reset();
        LessonController::Pending = {};
        auto data = std::make_shared<UserData>();
        data->Courses.push_back({});
        data->SetCurrent(0);
        UserDataStore::Data = data;
        auto* rootObject = GameObject::Create("HubRoot");
        rootObject->AddComponent<GameManager>();
        auto* menu = rootObject->AddComponent<HubMenuController>();
        for (auto* prefab : {&menu->PopupPrefab0, &menu->PopupPrefab1, &menu->PopupPrefab2, &menu->PopupPrefab3,
                             &menu->PopupPrefab4, &menu->PopupPrefab5, &menu->PopupPrefab6, &menu->PopupPrefab7,
                             &menu->PopupPrefab8, &menu->PopupPrefab10, &menu->PopupPrefab11})
            *prefab = lh::test::PopupTest::PopupPrefab("Popup", 0.f, 1000.f);
        menu->PopupRoot = GameObject::Create("Popups", rootObject->transform())->transform();
        // The game manager was added above, so `Instance` is already set when the menu is handed
        // to it.
        GameManager::Instance->Menu = menu;
        controller = GameObject::Create("Lessons", rootObject->transform())->AddComponent<LessonController>();
        Step();
    }
    void TearDown() override {
        // Static data outlives the fixture, so it is released here before the base class tears
        // down.
        UserDataStore::Data.reset();
        TableGameTest::TearDown();
    }
    // Closing one popup can bring up another, so this goes on until none is current.
    void CloseAllPopups() {
        while (PopupPanel* popup = PopupPanel::Current.get()) popup->Close();
    }
    LessonController* controller = nullptr;
};

// The lesson has two steps joined by a connection: step 0 waits for the signal and step 1 is a
// target. The waiting node's id is the very message the manager sends at the end of a match, so
// reaching step 1 proves the message arrived.
TEST_F(MatchLessonTest, AMatchEndCompletesTheWaitingSignalStep) {
    auto lesson = std::make_shared<LessonGraph>("L0");
    auto* wait = lesson->AddNode<SignalNode>("wait");
    wait->Id = std::string(MatchFinishedMessage);
    auto* after = lesson->AddNode<TargetNode>("after");
    after->Target = std::make_shared<TargetAsset>("Next", 0, 0);
    wait->GetOutputPort(LessonGraph::OutputPortName)->Connect(after->GetInputPort(LessonGraph::InputPortName));
    auto section = std::make_shared<LessonSection>("S0");
    section->Lessons = {lesson};
    controller->Sections = {section};
    controller->ContinueLesson();
    CloseAllPopups();
    ASSERT_EQ(LessonController::Position()->Step, 0);

    MatchManager* manager = BuildTable();
    // With a target of 1 a single goal ends the match.
    manager->config.targetScore = 1;
    Enable();
    Step(1);
    manager->StartMatch();
    ASSERT_TRUE(StepUntil([&] { return manager->puck() != nullptr; }));
    // Starting a match and serving must not complete the step.
    EXPECT_EQ(LessonController::Position()->Step, 0);
    // Puts the puck inside the trigger of goal 2, which counts for side 1.
    manager->puck()->transform()->setPosition(goal2->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return LessonController::Position()->Step == 1; }, 10));
    EXPECT_EQ(manager->GetScore(PlayerSide::Side1), 1);
}

} // namespace
} // namespace lh::table_game::test
