// The curriculum browser: tabs open up to the learner's tab, unit titles, item states every frame,
// rows rebuilt only for a new tab while every opening scrolls again, and items that open videos.
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "lessons/CurriculumBrowser.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/CurriculumItemView.h"
#include "lessons/UnitEntry.h"
#include "lessons/VideoScreen.h"
#include "platform/prefs/Files.h"
#include "platform/ui/Scrollbar.h"
#include "tests/core/CoreTest.h"
#include "tests/support/Mp4File.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;

// Builds a small curriculum of tabs, units and items in memory and points the learner's saved
// progress into it. The browser picks its tab from that progress and makes one row per unit, and
// each row fills itself with item views that compare their own place with the progress again in
// each frame. The tests steer everything through the progress held in UserDataStore, which is
// shared static state and has to be set before the browser opens. Item keys join the unit's name
// and the item's place, as in "U2_Numbers-1", while labels leave out the dash.
std::shared_ptr<CurriculumUnit> Unit(const std::string& name, const std::vector<std::string>& kinds) {
    auto unit = std::make_shared<CurriculumUnit>(name);
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto content = std::make_shared<CurriculumContent>(name);
        content->Label = name + std::to_string(i);
        content->Featured = i == 0;
        unit->Items.push_back({content, kinds[i], name + "-" + std::to_string(i)});
    }
    return unit;
}

std::shared_ptr<engine::Prefab> ItemPrefab() {
    // The function runs for each copy made of the prefab, so items never share their markers.
    return std::make_shared<engine::Prefab>("Item", [](GameObject& root) {
        auto* view = root.AddComponent<CurriculumItemView>();
        view->Label = GameObject::Create("Label", root.transform())->AddComponent<engine::TextLabel>();
        // A text that no curriculum entry uses, so an item left unfilled can be recognised.
        view->Label->setText("prefab label");
        view->Icon = root.AddComponent<engine::Image>();
        view->Button = root.AddComponent<engine::Button>();
        view->LockMarker = GameObject::Create("Lock", root.transform());
        view->DoneMarker = GameObject::Create("Done", root.transform());
        view->FeaturedMarker = GameObject::Create("Star", root.transform());
        view->FeaturedMarker->SetActive(false);
    });
}

class CurriculumBrowserTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        auto data = std::make_shared<UserData>();
        data->Courses.push_back({});
        // The first four numbers are the places of the course, the tab, the unit and the item,
        // counted from 0: the learner is at the first item of unit 1 in tab 1.
        data->Courses[0].Curriculum = {0, 1, 1, 0, 0};
        data->SetCurrent(0);
        UserDataStore::Data = data;

        // Tab 1: unit 0 with two scenes and a video, unit 1 with two scenes; tab 2 has no units.
        auto tab0 = std::make_shared<CurriculumTab>("Tab0");
        tab0->Units = {Unit("First", {"scene"})};
        auto tab1 = std::make_shared<CurriculumTab>("Tab1");
        tab1->Units = {
            Unit("U1_(unit) Colours-and-shapes", {"scene", "scene", std::string(CurriculumItemView::VideoKind)}),
            Unit("U2_Numbers", {"scene", "scene"})};
        auto course = std::make_shared<CurriculumCourse>("Course");
        course->Tabs = {tab0, tab1, std::make_shared<CurriculumTab>("Tab2")};
        index = GameObject::Create("Curriculum")->AddComponent<CurriculumIndex>();
        index->Roots = {course};
        // The index is built from the roots, so they must be complete before this call.
        index->BuildIndex();

        auto* hub = GameObject::Create("Hub");
        // The manager has to exist before its Instance is used two lines below.
        hub->AddComponent<GameManager>();
        auto* menu = hub->AddComponent<HubMenuController>();
        GameManager::Instance->Menu = menu;
        auto* videoGo = GameObject::Create("Video", hub->transform());
        video = videoGo->AddComponent<VideoScreen>();
        video->Root = GameObject::Create("Screen", videoGo->transform());
        video->Root->AddComponent<engine::VideoPlayer>();
        video->CloseButton = GameObject::Create("Close", video->Root->transform())->AddComponent<engine::Button>();
        // Hidden at first, so a visible screen means that an item opened it.
        video->Root->SetActive(false);
        menu->Video = video;

        auto* go = GameObject::Create("Browser");
        browser = go->AddComponent<CurriculumBrowser>();
        browser->Root = GameObject::Create("Root", go->transform());
        auto* tabs = GameObject::Create("Tabs", browser->Root->transform());
        // One toggle for each of the three tabs, switched off silently so that no tab is built
        // before the browser opens.
        for (int i = 0; i < 3; ++i) {
            auto* toggle = GameObject::Create("Tab", tabs->transform())->AddComponent<engine::Toggle>();
            toggle->SetIsOnWithoutNotify(false);
        }
        browser->TabContainer = tabs->transform();
        browser->Container = GameObject::Create("Units", browser->Root->transform())->transform();
        scrollbar = GameObject::Create("Bar", browser->Root->transform())->AddComponent<engine::Scrollbar>();
        auto itemPrefab = ItemPrefab();
        // The item prefab is captured by value, which keeps it alive as long as the unit prefab.
        browser->UnitPrefab = std::make_shared<engine::Prefab>("Unit", [itemPrefab](GameObject& root) {
            auto* entry = root.AddComponent<UnitEntry>();
            entry->Title = root.AddComponent<engine::TextLabel>();
            entry->ItemContainer = root.transform();
            entry->ItemPrefab = itemPrefab;
        });
        browser->Root->SetActive(false);
        Step(); // Start
    }
    void TearDown() override {
        // The store is static, so progress left here would leak into the next test.
        UserDataStore::Data.reset();
        CoreTest::TearDown();
    }
    CurriculumItemView* Item(int unit, int item) const {
        // Passing true includes inactive views, and at() throws on a wrong item number where []
        // would read past the end.
        return browser->Container->GetChild(unit)->GetComponentsInChildren<CurriculumItemView>(true).at(item);
    }

    CurriculumIndex* index = nullptr;
    CurriculumBrowser* browser = nullptr;
    VideoScreen* video = nullptr;
    engine::Scrollbar* scrollbar = nullptr;
};

TEST_F(CurriculumBrowserTest, TabsOpenUpToTheLearnersTab) {
    browser->Open();
    ASSERT_EQ(browser->Tabs.size(), 3u);
    EXPECT_TRUE(browser->Tabs[0]->interactable());
    EXPECT_TRUE(browser->Tabs[1]->interactable());
    // The learner is in tab 1, so tab 2 lies ahead and stays locked.
    EXPECT_FALSE(browser->Tabs[2]->interactable());
    EXPECT_EQ(browser->CurrentTab, 1);
    EXPECT_EQ(browser->Container->childCount(), 2);
    EXPECT_EQ(browser->Container->GetChild(0)->GetComponent<UnitEntry>()->Title->text(), "Colours and shapes");
}

// In the first case the text after "U1_" is "(unit) Colours-and-shapes ": the bracketed part goes,
// hyphens become spaces and the ends are trimmed. Later separators stay, as "b_c" shows, and a
// name without one is used whole.
TEST_F(CurriculumBrowserTest, UnitTitlesTakeTheTrimmedTextAfterTheFirstSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"U1_(unit) Colours-and-shapes ", "Colours and shapes"},
        {"Plain", "Plain"},
        {"a_b_c", "b_c"},
        {"  (unit)x-y  ", "x y"},
        {"U3_", ""},
    };
    for (const auto& [name, title] : cases) EXPECT_EQ(UnitEntry::TitleOf(name), title) << name;
}

TEST_F(CurriculumBrowserTest, ItemsShowPassedCurrentAndLockedEveryFrame) {
    browser->Open();
    Step();
    struct Case {
        // With progress at unit 1, item 0, the whole of unit 0 is passed, item 0 is open but not
        // done, and item 1 is locked.
        int unit, item;
        bool open, done;
    } cases[] = {{0, 0, true, true}, {0, 2, true, true}, {1, 0, true, false}, {1, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + "/" + std::to_string(c.item));
        CurriculumItemView* view = Item(c.unit, c.item);
        EXPECT_EQ(view->Button->interactable(), c.open);
        EXPECT_EQ(view->LockMarker->activeSelf(), !c.open);
        EXPECT_EQ(view->DoneMarker->activeSelf(), c.done);
    }
    EXPECT_TRUE(Item(1, 0)->IsCurrent);
    EXPECT_EQ(Item(1, 1)->Label->text(), "U2_Numbers1");
    EXPECT_TRUE(Item(1, 0)->FeaturedMarker->activeSelf());
    EXPECT_FALSE(Item(1, 1)->FeaturedMarker->activeSelf());
    // Progress made elsewhere shows in the next frame.
    UserDataStore::Data->Current()->Curriculum.Level4 = 1;
    Step();
    EXPECT_TRUE(Item(1, 0)->DoneMarker->activeSelf());
    EXPECT_TRUE(Item(1, 1)->Button->interactable());
}

// The scroll value is 1 minus the learner's unit over the number of units, with 1 as the top: unit
// 1 of 2 gives 0.5.
TEST_F(CurriculumBrowserTest, OpeningAgainOnTheSameTabKeepsTheRowsButScrollsAgain) {
    browser->Open();
    Step();
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.5f); // unit 1 of 2
    // The row count alone could not tell kept rows from rebuilt ones, but this Ref turns false if
    // the row is destroyed.
    const engine::Ref<engine::Transform> firstRow = browser->Container->GetChild(0);
    // Moved away on purpose, so that finding 0.5 again proves a new scroll.
    scrollbar->setValue(0.1f);
    browser->Close();
    browser->Open();
    Step();
    EXPECT_TRUE(firstRow);
    EXPECT_EQ(browser->Container->childCount(), 2);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.5f);

    browser->Tabs[0]->setIsOn(true); // another tab: rebuilt
    Step();
    EXPECT_FALSE(firstRow);
    EXPECT_EQ(browser->Container->childCount(), 1);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.f); // unit 1 of 1, clamped

    // Built by a direct call because the toggle of this tab is locked for the learner.
    browser->BuildTab(2); // no units: the top, no division by zero
    Step();
    EXPECT_EQ(browser->Container->childCount(), 0);
    EXPECT_FLOAT_EQ(scrollbar->value(), 1.f);
}

TEST_F(CurriculumBrowserTest, AnItemWithoutContentKeepsThePrefabsLook) {
    // The content is removed after indexing but before opening, so the view meets the gap while it
    // is being filled.
    index->Roots[0]->Tabs[1]->Units[1]->Items[1].Content.reset();
    browser->Open();
    EXPECT_EQ(Item(1, 1)->Label->text(), "prefab label");
    // The error names the item by course, tab, unit and item, which leads straight to the broken
    // entry.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "kind 'scene' at (0, 1, 1, 1)"));
}

TEST_F(CurriculumBrowserTest, AVideoItemOpensTheVideoScreenClosableOnlyWhenPassed) {
    struct Case {
        int level3;
        bool closable;
    } cases[] = {{1, true}, {0, false}};
    // The file is named after the key of the video, the third item of the unit, hence the "-2".
    engine::File::WriteAllBytes(data.str() + "/U1_(unit) Colours-and-shapes-2.mp4", Mp4Bytes(3000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level3);
        // With unit 1 the video is already passed. With unit 0 and item 2 it is the learner's
        // current item, so it opens but cannot be closed early.
        UserDataStore::Data->Current()->Curriculum = {0, 1, c.level3, c.level3 == 0 ? 2 : 0, 0};
        browser->Open();
        Step();
        CurriculumItemView* view = Item(0, 2);
        view->Button->onClick.Invoke();
        // The click does not open the screen within the same call; it appears with the next frame.
        EXPECT_FALSE(video->IsVisible());
        Step();
        EXPECT_TRUE(video->IsVisible());
        EXPECT_EQ(video->CurrentKey, view->Key);
        EXPECT_EQ(video->CloseButton->interactable(), c.closable);
        // Both are closed so that the second case opens the browser afresh with its own progress.
        video->Close();
        browser->Close();
    }
}

} // namespace
} // namespace lh::test
