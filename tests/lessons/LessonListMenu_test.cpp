// The lesson list: rows built from a small catalogue with spare section slots, completed and
// current rows from the learner's position, the selection rules, and the refresh that follows the
// controller's completions.
#include "core/SceneTransitionHub.h"
#include "lessons/LessonController.h"
#include "lessons/LessonListMenu.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;

// Rows shown with a text, a button and a completion marker.
std::shared_ptr<engine::Prefab> RowPrefab(const char* name) {
    // The view and the button sit on the root, so one object takes the clicks and can be found by
    // LessonRowView. The text and the marker are children, so the marker can be switched off while
    // the row itself stays shown.
    return std::make_shared<engine::Prefab>(name, [](GameObject& root) {
        auto* view = root.AddComponent<LessonRowView>();
        view->Text = GameObject::Create("Text", root.transform())->AddComponent<engine::TextLabel>();
        view->Button = root.AddComponent<engine::Button>();
        view->CompletionMarker = GameObject::Create("Done", root.transform());
    });
}

// SetUp wires the list in code but builds no rows. A test first places the learner with At, then
// calls BuildAndOpen, raises HubReady, or calls Build alone when just the tree matters.
class LessonListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto data = std::make_shared<UserData>();
        // At writes through Data->Current(), so one course has to exist and be made current before
        // a test can place the learner.
        data->Courses.push_back({});
        data->SetCurrent(0);
        UserDataStore::Data = data;

        // S0: L0 = A (a1, a2), B; L1 = C (c1). S1: L2 = x before any main step, D. S2: L3 = E.
        controller = GameObject::Create("Lessons")->AddComponent<LessonController>();
        // Kind 1 is a main step and kind 2 a sub-step of the main step before it. The learner's
        // step number runs over both: in L0, A is step 0, a1 is 1, a2 is 2 and B is 3.
        controller->Sections = {
            Section("S0",
                    {Lesson("L0", {{"A", 1}, {"a1", 2}, {"a2", 2}, {"B", 1}}), Lesson("L1", {{"C", 1}, {"c1", 2}})}),
            Section("S1", {Lesson("L2", {{"x", 2}, {"D", 1}})}),
            Section("S2", {Lesson("L3", {{"E", 1}})}),
        };

        auto* go = GameObject::Create("LessonList");
        menu = go->AddComponent<LessonListMenu>();
        menu->Root = GameObject::Create("Root", go->transform());
        menu->SectionRowPrefab = RowPrefab("SectionRow");
        menu->LessonRowPrefab = RowPrefab("LessonRow");
        menu->MainStepRowPrefab = RowPrefab("StepRow");
        menu->SubStepRowPrefab = RowPrefab("SubStepRow");
        // The loop runs over the addresses of the menu's fields, so the assignment fills the
        // fields themselves and not copies of them.
        for (auto* container :
             {&menu->SectionContainer, &menu->LessonContainer, &menu->MainStepContainer, &menu->SubStepContainer})
            *container = GameObject::Create("Container", menu->Root->transform())->transform();
        menu->DetailText = GameObject::Create("Detail", menu->Root->transform())->AddComponent<engine::TextLabel>();
        menu->StepText = GameObject::Create("StepText", menu->Root->transform())->AddComponent<engine::TextLabel>();
        // The list starts closed. BuildAndOpen calls Open once there are rows to show.
        menu->Root->SetActive(false);
    }
    void TearDown() override {
        // Data is static and would carry this learner into the next test, so it is released here,
        // before the base class tears down.
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<LessonSection> Section(const std::string& name, std::vector<std::shared_ptr<LessonGraph>> lessons) {
        auto section = std::make_shared<LessonSection>(name);
        // The section's body text is derived from its name, which is what lets a test expect "S0
        // body" in the detail text.
        section->Intro.Body = name + " body";
        section->Lessons = std::move(lessons);
        return section;
    }
    // A chain of target steps: (name, list kind); the popup's title and body carry the name.
    std::shared_ptr<LessonGraph> Lesson(const std::string& name, std::vector<std::pair<std::string, int>> steps) {
        auto graph = std::make_shared<LessonGraph>(name);
        graph->Intro.Title = name;
        // The link is made from the node before, so the first node of a lesson gets no incoming
        // connection and the steps follow one another in list order.
        LessonNode* previous = nullptr;
        for (const auto& [stepName, kind] : steps) {
            LessonNode* node = graph->AddNode<TargetNode>(stepName);
            node->ListKind = kind;
            node->Popup.Title = stepName;
            node->Popup.Body = stepName + " body";
            if (previous)
                previous->GetOutputPort(LessonGraph::OutputPortName)
                    ->Connect(node->GetInputPort(LessonGraph::InputPortName));
            previous = node;
        }
        return graph;
    }
    // Replaces the whole position at once. Tests call it before BuildAndOpen, so that the rows
    // take their completed and current states from it.
    void At(int section, int lesson, int step) { UserDataStore::Data->Current()->Position = {section, lesson, step}; }
    void BuildAndOpen() {
        // The order matters: the click handlers need rows to attach to, and opening comes last so
        // that it works on rows that are complete and bound.
        menu->Tree->Build(*controller);
        menu->Tree->BindRowEvents(*controller);
        menu->Open();
    }
    // Walks down the tree one index at a time. Indices count rows, not learner steps: Row(0, 0, 1)
    // is B, although B is step 3. A negative index is skipped and does not end the walk, so Row(0,
    // -1, 2) would take the section's third child; leave defaults at the end. A row that is not
    // there makes at() throw.
    LessonListRow& Row(int section, int lesson = -1, int step = -1, int sub = -1) {
        LessonListRow* row = menu->Tree->Sections.at(section).get();
        for (int i : {lesson, step, sub})
            if (i >= 0) row = row->Children.at(i).get();
        return *row;
    }
    // Gives "none" for an empty selection or a row without data, so a failed comparison prints a
    // readable name and no null pointer is followed.
    static std::string DataName(const std::shared_ptr<LessonListRow>& row) {
        return row && row->Data ? row->Data->name() : "none";
    }

    LessonController* controller = nullptr;
    LessonListMenu* menu = nullptr;
};

// The container holds 3 section rows and 5 placeholders, 8 children in all, while the tree lists
// just the 3 real ones. All eight are active and labelled by their place, 0 to 7; the placeholders
// cannot be pressed.
TEST_F(LessonListTest, ThreeSectionsGiveThreeRowsAndFiveSpareSlots) {
    At(0, 0, 0);
    BuildAndOpen();
    ASSERT_EQ(menu->Tree->Sections.size(), 3u);
    ASSERT_EQ(menu->SectionContainer->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        auto* view = menu->SectionContainer->GetChild(i)->GetComponent<LessonRowView>();
        EXPECT_EQ(view->Text->text(), std::to_string(i));
        EXPECT_TRUE(view->gameObject()->activeSelf());
        if (i >= 3) { EXPECT_FALSE(view->Button->interactable()); }
    }
    // Only the learner's section (and those before it) can be opened.
    EXPECT_TRUE(Row(0).View->Button->interactable());
    // The learner stands in section 0, so section 1 is still ahead and its button is locked.
    EXPECT_FALSE(Row(1).View->Button->interactable());
    EXPECT_EQ(menu->DetailText->text(), "S0 body");
    // Each refresh sends the lesson and step lists to the top; their scroll views clamp them.
    EXPECT_FLOAT_EQ(menu->LessonContainer->localPosition().y, LessonTree::ContainerNudge);
    EXPECT_FLOAT_EQ(menu->MainStepContainer->localPosition().y, LessonTree::ContainerNudge);
    EXPECT_FLOAT_EQ(menu->SubStepContainer->localPosition().y, 0.f);
}

// HubReady alone makes the menu build its rows, with no call to Build here. The children are
// counted a frame after the second raise; a first set left behind would show up as 16 section
// rows.
TEST_F(LessonListTest, EveryHubReadyRebuildsTheRowsInPlaceOfTheOldOnes) {
    At(0, 0, 3);
    SceneTransitionHub::HubReady.Raise();
    SceneTransitionHub::HubReady.Raise();
    Step();
    ASSERT_EQ(menu->Tree->Sections.size(), 3u);
    EXPECT_EQ(menu->SectionContainer->childCount(), 8);
    // The lesson rows of all sections share one container: 2 from S0, 1 from S1 and 1 from S2.
    EXPECT_EQ(menu->LessonContainer->childCount(), 4);
    EXPECT_EQ(DataName(menu->Tree->SelectedStep), "B");
}

// x comes first in L2 and so has no main step to hang under. The build reports it once, naming
// section, lesson and step, and goes on. D becomes child 0 of the lesson but keeps its own step
// number, 1, since that number counts the steps of the lesson and not its rows.
TEST_F(LessonListTest, ASubStepBeforeAnyMainStepLogsOneErrorAndGetsNoRow) {
    menu->Tree->Build(*controller);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "S1 / L2, step 0 (x)"));
    ASSERT_EQ(Row(1, 0).Children.size(), 1u);
    EXPECT_EQ(Row(1, 0, 0).Data->name(), "D");
    EXPECT_EQ(Row(1, 0, 0).Step, 1);
}

// A's state comes from its sub-steps: with the learner at step 1 (a1) A is current, and at step 3
// both a1 and a2 lie behind, so A is completed. Standing on a main step itself, 0 or 3, makes no
// main step current and leaves the step text hidden.
TEST_F(LessonListTest, AMainStepIsCurrentOnlyThroughACurrentSubStep) {
    struct Case {
        int step;
        bool aCurrent, bCurrent, aCompleted, stepTextShown;
    } cases[] = {
        {1, true, false, false, true},   // at sub-step a1
        {3, false, false, true, false},  // at B, which has no sub-steps
        {0, false, false, false, false}, // at A itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The position changes before the rows are built again, so no case sees the states of the
        // one before it.
        At(0, 0, c.step);
        BuildAndOpen();
        EXPECT_EQ(Row(0, 0, 0).IsCurrent(), c.aCurrent);
        EXPECT_EQ(Row(0, 0, 1).IsCurrent(), c.bCurrent);
        EXPECT_EQ(Row(0, 0, 0).IsCompleted(), c.aCompleted);
        EXPECT_EQ(menu->StepText->gameObject()->activeSelf(), c.stepTextShown);
        if (c.stepTextShown) { EXPECT_EQ(menu->StepText->text(), "a1 body"); }
        menu->Close();
    }
}

TEST_F(LessonListTest, SelectingRowsFollowsTheLearner) {
    At(0, 0, 3);
    BuildAndOpen();
    EXPECT_EQ(DataName(menu->Tree->SelectedSection), "S0");
    EXPECT_EQ(DataName(menu->Tree->SelectedLesson), "L0");
    // A lesson's first main step that is not completed: A's sub-steps are behind the learner.
    EXPECT_EQ(DataName(menu->Tree->SelectedStep), "B");
    // B is the chosen step and has full alpha; A is completed and not chosen, so it is dimmed to
    // 0.7.
    EXPECT_FLOAT_EQ(Row(0, 0, 1).View->Text->color.a, 1.f);
    EXPECT_FLOAT_EQ(Row(0, 0, 0).View->Text->color.a, 0.7f);
    // A's sub-steps are hidden until A is chosen; then the completed ones show, dimmed.
    EXPECT_FALSE(Row(0, 0, 0, 0).View->gameObject()->activeSelf());
    // Rows of sections, lessons and steps hold their data through a common base, so it is cast
    // back to a node before the step event can carry it.
    menu->Tree->StepSelected.Raise(dynamic_cast<LessonNode*>(Row(0, 0, 0).Data.get()));
    EXPECT_EQ(DataName(menu->Tree->SelectedStep), "A");
    EXPECT_TRUE(Row(0, 0, 0, 0).View->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Row(0, 0, 0, 0).View->Text->color.a, 0.5f);
    // A click on a row raises the tree's selection with the row's data.
    Row(0, 1).View->Button->onClick.Invoke();
    // Choosing a lesson also chooses a step in it. Nothing in L1 is completed yet, so its first
    // main step, C, is taken.
    EXPECT_EQ(DataName(menu->Tree->SelectedLesson), "L1");
    EXPECT_EQ(DataName(menu->Tree->SelectedStep), "C");
}

// B is the last step of L0, so its completion moves the learner on to lesson 1. The menu stays
// open and is not rebuilt by the test: the changed marker and selection come from the refresh it
// does itself.
TEST_F(LessonListTest, AfterALessonsLastStepItShowsCompletedAndTheNextLessonCurrent) {
    At(0, 0, 3);
    BuildAndOpen();
    controller->ContinueLesson(); // starts B
    // Starting the last step does not complete the lesson; the marker has to wait for the
    // callback.
    EXPECT_FALSE(Row(0, 0).View->CompletionMarker->activeSelf());
    // Ends the test here if starting B left no callback, because the next line calls it.
    ASSERT_TRUE(LessonController::Pending.Callback);
    LessonController::Pending.Callback();
    EXPECT_EQ(LessonController::Position()->Lesson, 1);
    EXPECT_TRUE(Row(0, 0).View->CompletionMarker->activeSelf());
    EXPECT_TRUE(Row(0, 1).IsCurrent());
    EXPECT_TRUE(Row(0, 1).View->gameObject()->activeSelf());
    EXPECT_EQ(DataName(menu->Tree->SelectedLesson), "L1");
}

// The same steps as in the test before, but with the menu disabled. The completion still goes
// through the controller, while the marker keeps the state of the last refresh.
TEST_F(LessonListTest, TheMenuStopsListeningWhenDisabled) {
    At(0, 0, 3);
    BuildAndOpen();
    menu->setEnabled(false);
    controller->ContinueLesson();
    LessonController::Pending.Callback();
    EXPECT_FALSE(Row(0, 0).View->CompletionMarker->activeSelf());
}

} // namespace
} // namespace lh::test
