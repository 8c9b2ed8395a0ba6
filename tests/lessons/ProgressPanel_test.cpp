// The progress panel over a small curriculum (counts, fill, course buttons, unknown courses), the
// overview's passed rows and tiles, the lamps of the progress display, and the account label.
#include "exercises/ProgressDisplayInteractable.h"
#include "lessons/AccountLabel.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/ProgressPanel.h"
#include "lessons/ProgressQuery.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;

// Checks the views that turn stored course records into counts, bars, locks, tiles and lamps. The
// fixtures put records into the static UserDataStore::Data, build the panels from bare game
// objects, and let the views read the store when they open or when a frame passes. ProgressPanel
// also needs the lesson sections and the curriculum index, where the position in the list is the
// course number. The store is static, so both fixtures empty it in TearDown. Record and Unit build
// the small data that the expected numbers are worked out from.
CourseProgress Record(int course, int section, int lesson = 0) {
    CourseProgress record;
    record.CourseIndex = course;
    record.Position = {section, lesson, 0};
    return record;
}

// Makes one content item per label, in order, since progress is told by position. The last value
// of an item joins both names, so unit U0 with label a gives "U0a".
std::shared_ptr<CurriculumUnit> Unit(const std::string& name, const std::vector<std::string>& labels) {
    auto unit = std::make_shared<CurriculumUnit>(name);
    for (const std::string& label : labels) {
        auto content = std::make_shared<CurriculumContent>(label);
        content->Label = label;
        unit->Items.push_back({content, "scene", name + label});
    }
    return unit;
}

// Builds a learner at course 1 and a closed panel with three course buttons. The data, sections,
// curriculum and panel fields are all set before the one Step at the end, because Start runs in
// that step and finds them there.
class ProgressTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto data = std::make_shared<UserData>();
        data->Profile.Points = 42;
        CourseProgress learner = Record(1, 1);
        // Puts the learner in course 1 with tab 0 behind and the first of tab 1's two items
        // passed: 3 + 1 = 4 of the 5 items that count.
        learner.Curriculum = {1, 1, 0, 1, 0};
        // A single record, for course 1, is what leaves the buttons of courses 2 and 3 locked.
        data->Courses = {learner};
        data->SetCurrent(0);
        UserDataStore::Data = data;

        auto* lessons = GameObject::Create("Lessons")->AddComponent<LessonController>();
        // A section's place in the list is its course number: course 1 is Colours, course 2 is
        // Shapes, and 3 is already outside.
        for (const char* name : {"Zero", "Colours", "Shapes"}) {
            auto section = std::make_shared<LessonSection>(name);
            section->Intro = {std::string(name), std::string(name) + " body", {}, {}};
            lessons->Sections.push_back(section);
        }
        // Course 1: tab 0 fully passed (its video passed too), tab 1 half. Course 2 has no tabs.
        auto tab0 = std::make_shared<CurriculumTab>("Tab0");
        // Four items, of which the video is left out of the count, so this tab adds 3 to the
        // total.
        tab0->Units = {Unit("U0", {"a", std::string(ProgressPanel::VideoKind), "b", "c"})};
        auto tab1 = std::make_shared<CurriculumTab>("Tab1");
        tab1->Units = {Unit("U1", {"d", "e"})};
        auto course1 = std::make_shared<CurriculumCourse>("Course1");
        course1->Tabs = {tab0, tab1};
        auto* index = GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
        index->Roots = {std::make_shared<CurriculumCourse>("Course0"), course1,
                        std::make_shared<CurriculumCourse>("Course2")};
        // Called by hand once Roots is filled; the index is built from those roots.
        index->BuildIndex();

        auto* go = GameObject::Create("Progress");
        panel = go->AddComponent<ProgressPanel>();
        panel->Root = GameObject::Create("Root", go->transform());
        auto label = [&](const char* name) {
            return GameObject::Create(name, panel->Root->transform())->AddComponent<engine::TextLabel>();
        };
        panel->Title = label("Title");
        panel->CountLabel = label("Count");
        panel->PointsLabel = label("Points");
        panel->Fill = GameObject::Create("Fill", panel->Root->transform())->AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            auto* button = GameObject::Create("Course", panel->Root->transform());
            GameObject::Create("Label", button->transform())->AddComponent<engine::TextLabel>();
            // The lock is looked up by this child name, so the object must carry exactly
            // LockChildPath.
            GameObject::Create(std::string(ProgressPanel::LockChildPath), button->transform());
            panel->CourseButtons.emplace_back(button->AddComponent<engine::Button>());
        }
        // Closed at the start, so the tests decide when the panel opens.
        panel->Root->SetActive(false);
        Step(); // Start
    }
    // Lets go of the static user data first, so that no later test finds this learner.
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }
    // Reads the lock's own active flag and not its state in the hierarchy, so the answer is right
    // while the panel's root is still inactive. The lock child must exist, because the result of
    // Find is used unchecked.
    bool LockShown(int button) const {
        return panel->CourseButtons[button]
            ->transform()
            ->Find(ProgressPanel::LockChildPath)
            ->gameObject()
            ->activeSelf();
    }

    ProgressPanel* panel = nullptr;
};

TEST_F(ProgressTest, TheCourseCountsPassedItemsWithoutVideosAndFillsFromTheTabMean) {
    panel->Open();
    EXPECT_EQ(panel->Title->text(), "Colours: Colours body");
    EXPECT_EQ(panel->CountLabel->text(), "4 / 5");
    // Tab 0 is whole and tab 1 half, a mean of (1 + 0.5) / 2 = 0.75. The bar stands at 0.825 for
    // it, so the fill is worked out from the mean and is not the mean itself; a mean of 1 fills it
    // completely.
    EXPECT_NEAR(panel->Fill->fillAmount(), 0.825f, 1e-6f);
    EXPECT_EQ(panel->PointsLabel->text(), "42");

    // The position moves on while the panel shows: redrawn the next frame.
    UserDataStore::Data->Current()->Curriculum.Level4 = 2;
    Step();
    EXPECT_EQ(panel->CountLabel->text(), "5 / 5");
    EXPECT_FLOAT_EQ(panel->Fill->fillAmount(), 1.f);
}

TEST_F(ProgressTest, CourseButtonsOpenOnlyCoursesWithARecord) {
    // Button i stands for course i + 1, so button 1 reads "2". The argument true takes in inactive
    // children, needed while the panel is closed.
    EXPECT_EQ(panel->CourseButtons[1]->GetComponentInChildren<engine::TextLabel>(true)->text(), "2");
    EXPECT_TRUE(panel->CourseButtons[0]->interactable());
    EXPECT_FALSE(LockShown(0));
    for (int i : {1, 2}) {
        EXPECT_FALSE(panel->CourseButtons[i]->interactable());
        EXPECT_TRUE(LockShown(i));
    }
    panel->Open();
    panel->CourseButtons[1]->onClick.Invoke(); // code reaches a locked button: course 2, no tabs
    EXPECT_EQ(panel->Title->text(), "Shapes: Shapes body");
    // A course without tabs has nothing to divide by, and has to come out as an empty count and an
    // empty bar.
    EXPECT_EQ(panel->CountLabel->text(), "0 / 0");
    EXPECT_FLOAT_EQ(panel->Fill->fillAmount(), 0.f);
}

TEST_F(ProgressTest, ACourseNumberOutsideTheCatalogueShowsNoCourse) {
    // The catalogue holds courses 0 to 2, so these are the nearest numbers outside it on either
    // side.
    for (int course : {-1, 3}) {
        SCOPED_TRACE(course);
        UserDataStore::Data->Current()->CourseIndex = course;
        // Emptied for each number, or the first one's warning would satisfy the check for the
        // second.
        log.Clear();
        panel->Open();
        EXPECT_EQ(panel->Title->text(), "");
        EXPECT_EQ(panel->CountLabel->text(), "");
        EXPECT_FLOAT_EQ(panel->Fill->fillAmount(), 0.f);
        // Points belong to the profile and not to a course, so they show even when the course is
        // unknown.
        EXPECT_EQ(panel->PointsLabel->text(), "42");
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, ProgressPanel::UnknownCourseLog));
        panel->Close();
    }
}

// Three records whose section lies at, above and below their own course number, which are the
// three outcomes a query has to tell apart.
class ProgressQueryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto data = std::make_shared<UserData>();
        // Course 2 at its own section, lesson 2; course 3 past its section; course 4 before it.
        data->Courses = {Record(2, 2, 2), Record(3, 5), Record(4, 1)};
        UserDataStore::Data = data;
    }
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }
};

// A record is found by its course number, and its section is then compared with that same number.
// Record 3 stands at section 5, so section 3 is beyond and even lesson 7 counts as passed. Record
// 2 stands at section 2, lesson 2, so lessons 0 and 1 are passed and lesson 2 is not.
TEST_F(ProgressQueryTest, PassedSectionsAndLessonsComeFromTheRecordOfThatNumber) {
    struct Case {
        int section, lesson;
        bool beyond, lessonPassed;
    } cases[] = {
        {2, 0, false, true},  {2, 1, false, true}, {2, 2, false, false}, // equal section: by lesson
        {3, 7, true, true},                                              // section above
        {4, 0, false, false},                                            // section below
        {9, 0, false, false},                                            // no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.lesson));
        EXPECT_EQ(ProgressQuery::HasRecordBeyond(c.section), c.beyond);
        EXPECT_EQ(ProgressQuery::IsLessonPassed(c.section, c.lesson), c.lessonPassed);
    }
}

// Follows the same records into the overview and the lamps. Row i shows section i + 1 and tile j
// shows lesson j under the label j + 1, so the expected indices are one less than the numbers on
// screen.
TEST_F(ProgressQueryTest, RowsShowPassedSectionsAndTiles) {
    auto* go = GameObject::Create("Overview");
    auto* query = go->AddComponent<ProgressQuery>();
    query->Root = GameObject::Create("Root", go->transform());
    query->Root->SetActive(false);
    std::vector<CourseRow*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = GameObject::Create("Row", query->Root->transform())->AddComponent<CourseRow>();
        row->Title = row->gameObject()->AddComponent<engine::TextLabel>();
        auto* lock = GameObject::Create("Lock", row->transform())->AddComponent<LockDisplay>();
        lock->LockedPart = GameObject::Create("Locked", lock->transform());
        lock->PassedPart = GameObject::Create("Passed", lock->transform());
        row->LockDisplay = lock;
        for (int j = 0; j < 3; ++j) {
            auto* tile = GameObject::Create("Tile", row->transform())->AddComponent<OptionButtonView>();
            tile->UnselectedObject = GameObject::Create("Plain", tile->transform());
            tile->SelectedImage = GameObject::Create("Selected", tile->transform())->AddComponent<engine::Image>();
            tile->Label = tile->gameObject()->AddComponent<engine::TextLabel>();
            row->Tiles.emplace_back(tile);
        }
        query->Rows.emplace_back(row);
        rows.push_back(row);
    }
    query->Open();
    EXPECT_TRUE(query->IsOpen());
    EXPECT_EQ(rows[1]->Title->text(), std::string(CourseRow::RowTitlePrefix) + "2");
    EXPECT_EQ(rows[1]->Tiles[2]->Label->text(), "3");
    // Reads the tile's own flag: a passed lesson shows its SelectedImage object.
    auto selected = [&](int row, int tile) {
        return rows[row]->Tiles[tile]->SelectedImage->gameObject()->activeSelf();
    };
    // Row 1 is section 2: lessons 0 and 1 passed. Row 2 is section 3: passed whole.
    EXPECT_TRUE(selected(1, 0));
    EXPECT_TRUE(selected(1, 1));
    // The learner stands at lesson 2, which is not yet passed.
    EXPECT_FALSE(selected(1, 2));
    EXPECT_FALSE(rows[1]->LockDisplay->PassedPart->activeSelf());
    EXPECT_TRUE(rows[2]->LockDisplay->PassedPart->activeSelf());
    EXPECT_FALSE(rows[2]->LockDisplay->LockedPart->activeSelf());
    EXPECT_TRUE(selected(2, 2));
    EXPECT_FALSE(selected(0, 0)); // section 1: no record

    // The progress display lights lamp i for section i + 1, and is not used while the overview shows.
    auto* display = GameObject::Create("Display")->AddComponent<ProgressDisplayInteractable>();
    std::vector<engine::MeshRenderer*> lamps;
    for (int i = 0; i < 4; ++i) {
        lamps.push_back(GameObject::Create("Lamp", display->transform())->AddComponent<engine::MeshRenderer>());
        display->Lamps.emplace_back(lamps.back());
    }
    display->RefreshLamps();
    const std::vector<bool> lit = {lamps[0]->enabled(), lamps[1]->enabled(), lamps[2]->enabled(), lamps[3]->enabled()};
    // Only section 3 has a record beyond it. Section 1 has no record, section 2 is still being
    // worked on, and section 4's record lies below it.
    EXPECT_EQ(lit, (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(display->CanInteract());
    query->Close();
    EXPECT_TRUE(display->CanInteract());
}

// The runtime is reset at the start of each pass and once after the loop, because no fixture does
// it here. The token is set before the label is made, and one frame is enough for the text to
// appear.
TEST(AccountLabelTest, ShowsTheTokenOrThatNoOneIsSignedIn) {
    for (const std::string token : {"learner-7", ""}) {
        engine::Runtime::Reset();
        UserDataStore::Token = token;
        auto* label = GameObject::Create("Account")->AddComponent<engine::TextLabel>();
        label->gameObject()->AddComponent<AccountLabel>();
        engine::Runtime::StepFrames(1, 0.02f);
        EXPECT_EQ(label->text(), token.empty() ? std::string(AccountLabel::NoAccountText) : token);
    }
    engine::Runtime::Reset();
}

} // namespace
} // namespace lh::test
