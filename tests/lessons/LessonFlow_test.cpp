// The lesson walk: resuming the saved position with its popups, every step kind and every way a
// step completes, stale completions, and the advance from node to lesson to section.
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "core/SectionedInfoPanel.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/LessonRun.h"
#include "lessons/PopupPanel.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Resources.h"
#include "tests/lessons/PopupFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lh;

// Builds a small hub with a menu, popups and a lesson controller around one default course record.
// Tests set Sections and the position, call ContinueLesson, then drive the walk by closing popups,
// using the pending target or raising signals, and read the position and the recorded messages.
class LessonFlow : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Signals, the scene hub and the pending target are static and would carry over from an
        // earlier test. They are cleared before the listener below is added, since a later reset
        // would drop it.
        GameSignals::ResetSignals();
        SceneTransitionHub::Reset();
        LessonController::Pending = {};
        auto data = std::make_shared<UserData>();
        data->Courses.push_back({});
        data->SetCurrent(0);
        UserDataStore::Data = data;
        auto* rootObject = engine::GameObject::Create("HubRoot");
        rootObject->AddComponent<GameManager>();
        menu = rootObject->AddComponent<HubMenuController>();
        // Popups of every kind that stay until the test closes them, so their order can be read.
        for (auto* prefab : {&menu->PopupPrefab0, &menu->PopupPrefab1, &menu->PopupPrefab2, &menu->PopupPrefab3,
                             &menu->PopupPrefab4, &menu->PopupPrefab5, &menu->PopupPrefab6, &menu->PopupPrefab7,
                             &menu->PopupPrefab8, &menu->PopupPrefab10, &menu->PopupPrefab11})
            *prefab = lh::test::PopupTest::PopupPrefab("Popup", 0.f, 1000.f);
        menu->PopupRoot = engine::GameObject::Create("Popups", rootObject->transform())->transform();
        GameManager::Instance->Menu = menu;
        controller = engine::GameObject::Create("Lessons", rootObject->transform())->AddComponent<LessonController>();
        // Keeps the raised messages in order, so tests can check both what was announced and when.
        GameSignals::Message->AddListener([this](std::string m) { messages.push_back(m); });
        Step(); // the menu wires its queue at Start
    }
    void TearDown() override {
        // The store is static too, so the record is dropped here and does not reach the next test.
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }

    // Returns a reference: tests read the position through it and also write it to choose where
    // ContinueLesson resumes.
    LessonPosition& Pos() { return *LessonController::Position(); }

    // A lesson whose nodes are chained in the given order.
    std::shared_ptr<LessonGraph> Lesson(const std::string& name, std::vector<LessonNode*>* out,
                                        const std::vector<std::function<LessonNode*(LessonGraph&)>>& makers) {
        auto graph = std::make_shared<LessonGraph>(name);
        graph->Intro.Title = name + " intro";
        // Joining each node's output to the next node's input leaves only the first input free,
        // and that free input is what marks a graph's start node. A single maker gives a lesson
        // with no connections.
        LessonNode* previous = nullptr;
        for (auto& make : makers) {
            LessonNode* node = make(*graph);
            if (previous)
                previous->GetOutputPort(LessonGraph::OutputPortName)
                    ->Connect(node->GetInputPort(LessonGraph::InputPortName));
            previous = node;
            if (out) out->push_back(node);
        }
        return graph;
    }
    template <class T>
    static std::function<LessonNode*(LessonGraph&)> Make(std::string message, std::function<void(T&)> setup = {}) {
        // Nothing is created until Lesson calls the returned function with its graph. The setup
        // runs last, so it can override the completion message set just before it.
        return [message, setup](LessonGraph& g) {
            T* node = g.AddNode<T>(message);
            node->CompletionMessage = message;
            if (setup) setup(*node);
            return static_cast<LessonNode*>(node);
        };
    }
    std::shared_ptr<LessonSection> Section(const std::string& name, std::vector<std::shared_ptr<LessonGraph>> lessons) {
        auto section = std::make_shared<LessonSection>(name);
        // The title made from the name is what lets ClosePopup tell a section's introduction from
        // a lesson's.
        section->Intro.Title = name + " intro";
        section->Lessons = std::move(lessons);
        return section;
    }
    // Closes the showing popup, and those queued behind it, until one with a title has closed (a
    // step's own popup is untitled here); returns that title, "-" when none showed.
    std::string ClosePopup() {
        // Current is read again on each pass because closing one popup can bring up the next one
        // in the queue, or start a step that shows its own.
        while (PopupPanel* popup = PopupPanel::Current.get()) {
            // Copied before Close, since the popup's label should not be read once it has closed.
            const std::string title = popup->TitleText->text();
            popup->Close();
            if (!title.empty()) return title;
        }
        return "-";
    }
    void UsePendingTarget() {
        // Copied out first, because the call can complete the step and the next step then replaces
        // Pending while the callback is still running.
        engine::Action<> callback = LessonController::Pending.Callback;
        // A failed ASSERT leaves this helper only; the calling test goes on and fails at its later
        // checks.
        ASSERT_TRUE(callback);
        callback();
    }

    HubMenuController* menu = nullptr;
    LessonController* controller = nullptr;
    std::vector<std::string> messages;
};

// One lesson holds six steps of different kinds, at positions 0 to 5. Each is completed in its own
// way, and the position is checked before and after, so a step that ends too early or too late
// shows up at its own place.
TEST_F(LessonFlow, EveryStepKindWalksToTheEndInOrder) {
    auto door = std::make_shared<TargetAsset>("Door", 0, 0);
    auto signalTarget = std::make_shared<TargetAsset>("Bell", 0, 0);
    auto* infoPanelObject = engine::GameObject::Create("InfoPanel");
    auto* panel = infoPanelObject->AddComponent<SectionedInfoPanel>();
    // With no typing or pause delays the panel gets through its text in a few frames, which keeps
    // the StepUntil below short.
    panel->CharDelay = panel->EndDelay = panel->SentenceDelay = panel->CommaDelay = 0.f;
    menu->InfoPanel = panel;

    auto unit = std::make_shared<CurriculumUnit>("Unit");
    // Two items with keys a and b: the unit step has to see both left, in this order.
    unit->Items = {{{}, "scene", "a"}, {{}, "scene", "b"}};
    auto tab = std::make_shared<CurriculumTab>("Tab");
    tab->Units = {unit};
    auto course = std::make_shared<CurriculumCourse>("Course");
    course->Tabs = {tab};
    auto* index = engine::GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
    index->Roots = {course};
    // The index is built before the lesson starts, so that the unit step can find where the unit
    // lies when it moves the learner there.
    index->BuildIndex();

    std::vector<LessonNode*> nodes;
    auto lesson =
        Lesson("L0", &nodes,
               {Make<PassNode>("pass-done"), Make<TargetNode>("target-done", [&](TargetNode& n) { n.Target = door; }),
                Make<InfoPanelNode>("info-done",
                                    [&](InfoPanelNode& n) {
                                        // The same door as the step before, so the test uses one
                                        // target twice for two different steps.
                                        n.Target = door;
                                        n.Content = {{"Hello.", {}}};
                                    }),
                Make<SignalNode>("signal-done",
                                 [&](SignalNode& n) {
                                     n.Target = signalTarget;
                                     n.Id = "bell:ring";
                                 }),
                Make<SceneNode>("scene-done", [](SceneNode& n) { n.Scene = 1; }),
                Make<UnitNode>("unit-done", [&](UnitNode& n) { n.Element = unit; })});
    controller->Sections = {Section("S0", {lesson})};
    // The position is at step 0, so the section's introduction comes first, then the lesson's, and
    // only then the first step.
    controller->ContinueLesson();
    EXPECT_TRUE(LessonController::Pending.Empty()) << "nothing starts behind the introductions";
    EXPECT_EQ(ClosePopup(), "S0 intro");
    // Closing the section's introduction must not start the steps; the lesson's introduction is
    // still to come.
    EXPECT_EQ(Pos().Step, 0);
    EXPECT_EQ(ClosePopup(), "L0 intro");

    // The pass step completed at once; the target step waits on the door.
    EXPECT_EQ(Pos().Step, 1);
    EXPECT_EQ(LessonController::Pending.Target.get(), door.get());
    UsePendingTarget();
    EXPECT_EQ(Pos().Step, 2);

    // The info step shows the panel when the door is used and completes when it closes.
    UsePendingTarget();
    // The pending target is cleared as the panel opens, so using the door again cannot open it
    // twice, and the position stays at 2 while the text is showing.
    EXPECT_TRUE(LessonController::Pending.Empty());
    EXPECT_EQ(Pos().Step, 2);
    // Runs frames until the panel has closed and the step has advanced.
    ASSERT_TRUE(StepUntil([&] { return Pos().Step == 3; }));

    // The signal step announces its last segment and completes on its exact id only.
    EXPECT_EQ(messages.back(), std::string(LessonRun::StepStartPrefix) + "ring");
    EXPECT_EQ(LessonController::Pending.Target.get(), signalTarget.get());
    // The target is there without a callback: using it does not complete a signal step, only the
    // message does.
    EXPECT_FALSE(LessonController::Pending.Callback);
    // Neither a longer message that begins with the id nor its last segment alone may match.
    GameSignals::Message->Raise("bell:ring:extra");
    GameSignals::Message->Raise("ring");
    EXPECT_EQ(Pos().Step, 3);
    GameSignals::Message->Raise("bell:ring");
    EXPECT_EQ(Pos().Step, 4);

    // The scene step: arrivals elsewhere do not count.
    SceneTransitionHub::CurrentSceneIndex = 0;
    SceneTransitionHub::SceneArrived.Raise();
    EXPECT_EQ(Pos().Step, 4);
    SceneTransitionHub::CurrentSceneIndex = 1;
    SceneTransitionHub::SceneArrived.Raise();
    EXPECT_EQ(Pos().Step, 5);

    // The unit step: the learner is moved to the unit, and its items count only in order.
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 0, 0, 0}));
    const std::string left(LessonRun::ContentSceneLeftPrefix);
    // Item b is left while a is expected, so the count stays at 0; a and then b below finish the
    // unit.
    GameSignals::Message->Raise(left + "b");
    EXPECT_EQ(CurriculumIndex::PositionRecord()->Level4, 0);
    GameSignals::Message->Raise(left + "a");
    GameSignals::Message->Raise(left + "b");

    const std::vector<std::string> expected{"pass-done",   "target-done", "info-done",
                                            "signal-done", "scene-done",  "unit-done"};
    // The record also holds the step announcement and the signals the test raised itself, so only
    // completion messages are compared. Equality also proves that none came twice.
    std::vector<std::string> done;
    for (auto& m : messages)
        if (m.ends_with("-done")) done.push_back(m);
    EXPECT_EQ(done, expected);
    // Past the only lesson of the only section: the catalogue is finished.
    EXPECT_EQ(Pos().Section, 1);
    EXPECT_EQ(Pos().Lesson, 0);
    EXPECT_EQ(Pos().Step, 0);
    EXPECT_EQ(controller->GetCurrentSection(), nullptr);
}

// A curriculum of one course with two tabs of two units, each unit of items "<tab><unit>a" and
// "<tab><unit>b", and a lesson of one unit step (for the unit at tab, unit) then a target step.
class UnitStep : public LessonFlow {
protected:
    void SetUp() override {
        LessonFlow::SetUp();
        auto course = std::make_shared<CurriculumCourse>("Course");
        for (int t = 0; t < 2; ++t) {
            auto tab = std::make_shared<CurriculumTab>("Tab" + std::to_string(t));
            for (int u = 0; u < 2; ++u) {
                auto unit = std::make_shared<CurriculumUnit>("Unit" + std::to_string(t) + std::to_string(u));
                const std::string key = std::to_string(t) + std::to_string(u);
                unit->Items = {{{}, "scene", key + "a"}, {{}, "scene", key + "b"}};
                // Kept by tab and unit so that a test can name a unit by its place; the key "10a"
                // is tab 1, unit 0, first item.
                units[t][u] = unit;
                tab->Units.push_back(unit);
            }
            course->Tabs.push_back(tab);
        }
        index = engine::GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
        index->Roots = {course};
        index->BuildIndex();
    }
    // Starts the unit step at once (resumed at its step, without introductions).
    void StartUnitStep(const std::shared_ptr<CurriculumUnit>& unit) {
        // The unit step sits between two others: completing it moves the position from 1 to 2,
        // where the last step waits and keeps it.
        auto lesson =
            Lesson("L0", nullptr,
                   {Make<PassNode>("before"), Make<UnitNode>("unit-done", [unit](UnitNode& n) { n.Element = unit; }),
                    Make<TargetNode>("after")});
        controller->Sections = {Section("S0", {lesson})};
        // A position past step 0 skips the introductions, so the unit step is already running when
        // ContinueLesson returns.
        Pos().Step = 1;
        controller->ContinueLesson();
    }
    void Leave(const std::string& key) {
        GameSignals::Message->Raise(std::string(LessonRun::ContentSceneLeftPrefix) + key);
    }
    // This works because the step after the unit is never completed in these tests; a step that
    // passed at once would carry the position beyond 2.
    bool Completed() { return Pos().Step == 2; }

    std::shared_ptr<CurriculumUnit> units[2][2];
    CurriculumIndex* index = nullptr;
};

// A learner past the unit (by tab and unit together) or through it keeps the position; the step
// counts the unit's items itself, in order, and completes after the last.
TEST_F(UnitStep, ALearnerPastOrThroughTheUnitKeepsThePositionAndTheStepCountsItsItems) {
    // The second case is the telling one: the learner is at tab 1, unit 0 and the step's unit at
    // tab 0, unit 1. Comparing unit numbers alone would find the learner behind, while tab and
    // unit together put them ahead.
    struct Case {
        const char* name;
        CurriculumLevels learner;
        int tab, unit;
    } cases[] = {
        {"a later unit of the same tab", {0, 0, 1, 1}, 0, 0},
        {"a later tab at a lower unit", {0, 1, 0, 1}, 0, 1},
        {"a later tab at the same unit index", {0, 1, 0, 0}, 0, 0},
        {"at the unit, played through", {0, 0, 1, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the step starts, because starting is when the step decides whether to
        // move the learner.
        CurriculumIndex::WritePosition(c.learner);
        StartUnitStep(units[c.tab][c.unit]);
        const std::string key = std::to_string(c.tab) + std::to_string(c.unit);
        // Starting with b must leave the count at zero. If it counted, the a that follows would
        // already complete the step.
        Leave(key + "b"); // out of order: counts for nothing
        Leave(key + "a");
        EXPECT_FALSE(Completed());
        Leave(key + "b");
        EXPECT_TRUE(Completed());
        // The step finished by its own count, and the learner's record is exactly what it was
        // before.
        EXPECT_EQ(CurriculumIndex::GetPosition(), c.learner);
        // Runs from earlier cases still listen to the message signal and would react to the next
        // case's items.
        GameSignals::ResetSignals(); // the next case's run listens alone
        LessonController::Pending = {};
    }
}

TEST_F(UnitStep, ALearnerBehindIsMovedToTheUnitAndItsItemsAdvanceTheRecord) {
    // The learner has finished one item of tab 0, unit 1; the step's unit is at tab 1, unit 0,
    // which comes later in the course.
    CurriculumIndex::WritePosition({0, 0, 1, 1});
    StartUnitStep(units[1][0]); // a later tab at a lower unit index: still ahead of the learner
    // The move sets tab and unit and puts the item level back to 0, so the old count of 1 is not
    // carried into the new unit.
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 1, 0, 0}));
    Leave("10a");
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 1, 0, 1}));
    Leave("10b");
    EXPECT_TRUE(Completed());
    // The record stays in the finished unit with both items counted, 2 of 2, and does not go on to
    // the next unit.
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 1, 0, 2}));
}

// Both places have unit number 0 and differ only in the tab, so a check that ignored the tab would
// wrongly advance the learner's record.
TEST_F(UnitStep, ALearnerMovedToTheSameUnitOfAnotherTabIsNotAdvancedByTheStep) {
    CurriculumIndex::WritePosition({0, 0, 0, 0});
    StartUnitStep(units[0][0]);
    // Done after the step has started, when the step has already placed the learner in its own
    // unit.
    CurriculumIndex::WritePosition({0, 1, 0, 0}); // elsewhere, by other means
    Leave("00a");
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 1, 0, 0}));
    // One of the two items has been left, so the step still waits for the second.
    EXPECT_FALSE(Completed());
}

TEST_F(UnitStep, AUnitWithoutItemsCompletesAtOnce) {
    // Emptied after the index was built, so the unit keeps its place there.
    units[0][1]->Items.clear();
    CurriculumIndex::WritePosition({0, 0, 0, 0});
    StartUnitStep(units[0][1]);
    EXPECT_TRUE(Completed());
    // The learner is still moved to the unit, even though there is nothing to play in it.
    EXPECT_EQ(CurriculumIndex::GetPosition(), (CurriculumLevels{0, 0, 1, 0}));
}

TEST_F(LessonFlow, ResumesInTheMiddleOfALessonWithoutIntros) {
    auto target = std::make_shared<TargetAsset>("T", 0, 0);
    std::vector<LessonNode*> nodes;
    auto lesson = Lesson(
        "L0", &nodes,
        {Make<PassNode>("a"), Make<PassNode>("b"), Make<TargetNode>("c", [&](TargetNode& n) { n.Target = target; })});
    controller->Sections = {Section("S0", {lesson})};
    // Steps 0 and 1 count as done and are not run again; the walk picks up at the third node of
    // the chain.
    Pos().Step = 2;
    controller->ContinueLesson();
    EXPECT_EQ(controller->GetCurrentNode(), nodes[2]);
    EXPECT_EQ(LessonController::Pending.Target.get(), target.get());
}

// Starting at lesson 1 shows that the section's introduction belongs to entering a lesson at step
// 0, not just to the section's first lesson.
TEST_F(LessonFlow, SectionIntroShownBeforeEveryLessonEnteredAtStepZero) {
    auto lesson0 = Lesson("L0", nullptr, {Make<PassNode>("a")});
    auto lesson1 = Lesson("L1", nullptr, {Make<TargetNode>("b")});
    controller->Sections = {Section("S0", {lesson0, lesson1})};
    Pos().Lesson = 1;
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    // The target step may not offer itself while the lesson's introduction is still open.
    EXPECT_TRUE(LessonController::Pending.Empty());
    EXPECT_EQ(ClosePopup(), "L1 intro");
    EXPECT_EQ(controller->GetCurrentLesson(), lesson1.get());
    EXPECT_EQ(controller->GetCurrentNode(), lesson1->GetStartNode());
    // Closing what is left finds no further title, so neither introduction is shown a second time.
    EXPECT_EQ(ClosePopup(), "-");
}

TEST_F(LessonFlow, StaleAndRepeatedCompletionsAreIgnored) {
    std::vector<LessonNode*> nodes;
    auto lesson = Lesson("L0", &nodes, {Make<TargetNode>("a"), Make<TargetNode>("b"), Make<TargetNode>("c")});
    controller->Sections = {Section("S0", {lesson})};
    Pos().Step = 1;
    controller->ContinueLesson();
    LessonSection* section = controller->GetCurrentSection();
    // The first node's completion arrives while step 1 is current. It names a node that is not the
    // current one and is dropped.
    controller->NodeCompleted.Raise(section, lesson.get(), nodes[0]);
    EXPECT_EQ(Pos().Step, 1);

    // A completion arriving again while the node's own message is raised does not advance twice.
    GameSignals::Message->AddListener([&](std::string m) {
        // Raised from inside the handling of b's completion. If it counted as well, the position
        // would go from 1 to 3 instead of 2.
        if (m == "b") controller->NodeCompleted.Raise(section, lesson.get(), nodes[1]);
    });
    controller->NodeCompleted.Raise(section, lesson.get(), nodes[1]);
    EXPECT_EQ(Pos().Step, 2);
    EXPECT_EQ(controller->GetCurrentNode(), nodes[2]);
}

// The first step's completion message is two spaces. The step must still complete, but nothing may
// be raised for it.
TEST_F(LessonFlow, BlankMessagesAreNotRaisedAndOutOfRangePositionsRestart) {
    auto lesson = Lesson("L0", nullptr, {Make<PassNode>("  "), Make<TargetNode>("t")});
    controller->Sections = {Section("S0", {lesson})};
    // The section has one lesson, so lesson 7 does not exist. The restart also drops the saved
    // step 3, which is why both introductions show below.
    Pos().Lesson = 7;
    Pos().Step = 3;
    controller->ContinueLesson();
    EXPECT_EQ(Pos().Lesson, 0);
    EXPECT_EQ(ClosePopup(), "S0 intro");
    EXPECT_EQ(ClosePopup(), "L0 intro");
    EXPECT_EQ(Pos().Step, 1);
    for (auto& m : messages) EXPECT_NE(m, "  ");
    // The restart is reported as a warning, so a position that no longer fits the lessons leaves a
    // trace in the log.
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string(LessonController::PositionOutsideCatalogueLog)));
}

// The default course record does not reach section 1. The position still moves there when section
// 0 ends, but the lesson behind it is held back.
TEST_F(LessonFlow, LastLessonOfSectionZeroMovesOnToALockedSection) {
    auto lesson0 = Lesson("L0", nullptr, {Make<PassNode>("a")});
    auto lesson1 = Lesson("L1", nullptr, {Make<TargetNode>("b")});
    controller->Sections = {Section("S0", {lesson0}), Section("S1", {lesson1})};
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    EXPECT_EQ(ClosePopup(), "L0 intro");
    // The position moves on before the learner is told that the section is locked.
    EXPECT_EQ(Pos().Section, 1);
    // Behind the step's own popup, the locked popup, and no introduction of section 1.
    EXPECT_EQ(ClosePopup(), LessonController::LockedSectionTitle);
    EXPECT_EQ(ClosePopup(), "-");
    // The next lesson is set to its start node, yet nothing is pending: it is ready but has not
    // been started.
    EXPECT_EQ(lesson1->CurrentNode.get(), lesson1->GetStartNode());
    EXPECT_TRUE(LessonController::Pending.Empty());
}

// Two rules meet here: a locked section stops the walk and an empty one is skipped. The lock has
// to be checked first, or the walk would slip through section 1 to section 2.
TEST_F(LessonFlow, AnEmptySectionAboveTheCourseIsLockedNotPassed) {
    auto lesson0 = Lesson("L0", nullptr, {Make<PassNode>("a")});
    auto lesson2 = Lesson("L2", nullptr, {Make<TargetNode>("b")});
    controller->Sections = {Section("S0", {lesson0}), Section("S1", {}), Section("S2", {lesson2})};
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    EXPECT_EQ(ClosePopup(), "L0 intro");
    EXPECT_EQ(ClosePopup(), LessonController::LockedSectionTitle);
    EXPECT_EQ(Pos().Section, 1);
    EXPECT_EQ(ClosePopup(), "-");

    // Within the course, an empty section is passed at once.
    UserDataStore::Data->Current()->CourseIndex = 2;
    controller->ContinueLesson();
    // Section 1 has no lessons and is passed without a popup, and the walk enters section 2 at its
    // introduction.
    EXPECT_EQ(Pos().Section, 2);
    EXPECT_EQ(ClosePopup(), "S2 intro");
}

TEST_F(LessonFlow, SignalStepCompletingInItsOwnAnnouncementKeepsTheNextPendingPair) {
    auto next = std::make_shared<TargetAsset>("Next", 0, 0);
    // The id equals the text that the step itself announces, so the step completes inside its own
    // start, before that start has returned.
    const std::string id = std::string(LessonRun::StepStartPrefix) + "go";
    auto lesson = Lesson("L0", nullptr,
                         {Make<SignalNode>("s", [&](SignalNode& n) { n.Id = id; }),
                          Make<TargetNode>("t", [&](TargetNode& n) { n.Target = next; })});
    controller->Sections = {Section("S0", {lesson})};
    Pos().Step = 0;
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    EXPECT_EQ(ClosePopup(), "L0 intro");
    EXPECT_EQ(Pos().Step, 1);
    // The next step has set its target and callback by then. The signal step's start must not
    // write over them as it finishes, or the learner would have nothing to use.
    EXPECT_EQ(LessonController::Pending.Target.get(), next.get());
    EXPECT_TRUE(LessonController::Pending.Callback);
}

TEST_F(LessonFlow, UnknownNodeKindThrowsAndLoopingChainStops) {
    // A node type the run does not handle; it is a valid graph node, so it is found out only when
    // the step is to start.
    class OtherNode : public LessonNode {};
    auto graph = std::make_shared<LessonGraph>("Loop");
    auto* a = graph->AddNode<PassNode>("a");
    auto* b = graph->AddNode<PassNode>("b");
    auto* start = graph->AddNode<OtherNode>("start");
    // The links are start to a, a to b, and b back to a. Only the start node has a free input, so
    // it is still found as the start in spite of the loop.
    start->GetOutputPort(LessonGraph::OutputPortName)->Connect(a->GetInputPort(LessonGraph::InputPortName));
    a->GetOutputPort(LessonGraph::OutputPortName)->Connect(b->GetInputPort(LessonGraph::InputPortName));
    b->GetOutputPort(LessonGraph::OutputPortName)->Connect(a->GetInputPort(LessonGraph::InputPortName));
    EXPECT_EQ(graph->GetStartNode(), start);
    // Each node is listed once: the listing stops when b leads back to a and logs the loop instead
    // of running on.
    EXPECT_EQ(graph->EnumerateNodes().size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(LessonGraph::ChainLoopMessage)));

    controller->Sections = {Section("S0", {graph})};
    Pos().Step = 0;
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    // The unknown step is met when its lesson's introduction closes.
    EXPECT_THROW(ClosePopup(), std::logic_error);
}

// A lesson authored as a graph file: nodes listed out of chain order, the chain following the
// connections from the node whose input is free, targets named by their resources path.
TEST_F(LessonFlow, LessonLoadedFromAGraphFileWalksItsChain) {
    auto door = std::make_shared<TargetAsset>("Door", 0, 0);
    // Registered before the load, because the load turns the target's path into the asset and
    // refuses a path it cannot find.
    engine::Resources::Register("targets/Door", door);
    lh::test::TempDir dir;
    const auto file = dir.path() / "lesson.graph.json";
    // The stream is a temporary, destroyed at the end of this statement, so the text is written
    // out and the file closed before it is read back.
    std::ofstream(file) << R"({"name": "FromFile",
      "fields": {"Intro": {"Title": "From a file", "Body": "", "Kind": 0}},
      "nodes": [
        {"id": "ring", "kind": "SignalNode", "name": "Ring",
         "fields": {"CompletionMessage": "ring-done", "Target": "targets/Door", "Id": "bell:ring"}},
        {"id": "start", "kind": "PassNode", "name": "Start", "fields": {"CompletionMessage": "start-done"}},
        {"id": "door", "kind": "TargetNode", "name": "Door",
         "fields": {"CompletionMessage": "door-done", "Target": "targets/Door"}},
        {"id": "arrive", "kind": "SceneNode", "name": "Arrive", "fields": {"CompletionMessage": "arrive-done", "Scene": 2}}
      ],
      "connections": [
        {"from": "start", "fromPort": "exit", "to": "door", "toPort": "enter"},
        {"from": "door", "fromPort": "exit", "to": "ring", "toPort": "enter"},
        {"from": "ring", "fromPort": "exit", "to": "arrive", "toPort": "enter"}
      ]})";
    std::stringstream text;
    // The input stream lives until the end of this statement, long enough for its whole buffer to
    // be copied.
    text << std::ifstream(file).rdbuf();
    auto lesson = std::make_shared<LessonGraph>("FromFile");
    ASSERT_TRUE(lesson->Load(text.str()));

    std::vector<std::string> chain;
    for (LessonNode* node : lesson->EnumerateNodes()) chain.push_back(node->name());
    // The file lists Ring first, but nothing connects into Start, so the chain begins there and
    // follows the connections.
    EXPECT_EQ(chain, (std::vector<std::string>{"Start", "Door", "Ring", "Arrive"}));
    EXPECT_EQ(lesson->Intro.Title, "From a file");

    controller->Sections = {Section("S0", {lesson})};
    controller->ContinueLesson();
    EXPECT_EQ(ClosePopup(), "S0 intro");
    EXPECT_EQ(ClosePopup(), "From a file");
    // Start completed by itself once the introduction closed, so the door is already waiting.
    EXPECT_EQ(LessonController::Pending.Target.get(), door.get());
    UsePendingTarget();
    // The three remaining steps are finished in chain order: using the door, the exact signal id,
    // then arrival at scene 2.
    GameSignals::Message->Raise("bell:ring");
    SceneTransitionHub::CurrentSceneIndex = 2;
    SceneTransitionHub::SceneArrived.Raise();

    std::vector<std::string> done;
    for (auto& m : messages)
        if (m.ends_with("-done")) done.push_back(m);
    EXPECT_EQ(done, (std::vector<std::string>{"start-done", "door-done", "ring-done", "arrive-done"}));
    EXPECT_EQ(Pos().Section, 1);

    // A broken file changes nothing and says why.
    EXPECT_FALSE(lesson->Load(R"({"nodes": [{"id": "x", "kind": "NoSuchStep"}]})"));
    EXPECT_EQ(lesson->NodeCount(), 4);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "FromFile"));
}

// What the hub would refuse or wait on for good mid-lesson is refused when the file loads, with
// the node named.
TEST_F(LessonFlow, AGraphFileWithABadPopupKindOrATargetlessStepIsRefusedWhenItLoads) {
    // The door has to exist, so that the case with popup kind -1 is refused for its kind and not
    // for a missing target.
    engine::Resources::Register("targets/Door", std::make_shared<TargetAsset>("Door", 0, 0));
    // In the rows, the first text is the node's JSON, the second the node id that the log must
    // show in quotes, and the third a piece of the reason given.
    struct Case {
        const char* node;
        const char* fields;
        const char* reason;
    } cases[] = {
        {R"({"id": "late", "kind": "PassNode", "fields": {"Popup": {"Title": "x", "Kind": 12}}})", "late", "12"},
        {R"({"id": "below", "kind": "TargetNode", "fields": {"Target": "targets/Door", "Popup": {"Kind": -1}}})",
         "below", "-1"},
        {R"({"id": "nowhere", "kind": "TargetNode", "fields": {}})", "nowhere", "no target"},
        {R"({"id": "blank", "kind": "InfoPanelNode", "fields": {"Target": ""}})", "blank", "no target"},
        {R"({"id": "gone", "kind": "TargetNode", "fields": {"Target": "targets/Gone"}})", "gone", "targets/Gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Emptied for each case, so that an error logged by an earlier row cannot satisfy this
        // one's checks.
        log.Clear();
        auto lesson = std::make_shared<LessonGraph>("Broken");
        EXPECT_FALSE(lesson->Load(std::string(R"({"nodes": [)") + c.node + "]}"));
        // The graph starts empty and has to stay empty: a refused node is not left behind half
        // loaded.
        EXPECT_EQ(lesson->NodeCount(), 0);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("'") + c.fields + "'"));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.reason));
    }
    // The graph's own introduction too.
    auto lesson = std::make_shared<LessonGraph>("BadIntro");
    // There are no nodes here, so the popup kind of 40 in the introduction is the one thing that
    // can be refused.
    EXPECT_FALSE(lesson->Load(R"({"fields": {"Intro": {"Kind": 40}}, "nodes": []})"));
    // Steps that may go without a target still load.
    EXPECT_TRUE(lesson->Load(R"({"nodes": [{"id": "s", "kind": "SignalNode", "fields": {"Id": "x"}},
                                          {"id": "d", "kind": "TargetNode", "fields": {"Target": "targets/Door"}}]})"));
}

} // namespace
