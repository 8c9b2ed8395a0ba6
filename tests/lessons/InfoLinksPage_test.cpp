// The info and links page: rows into records, tables parsed at start (a bad kind stops only its
// table), icons by kind with entry 0 as the fallback, tabs from the top, links, content scenes
// through the slot and back, quit; and the row view.
#include "lessons/InfoLinksPage.h"

#include <string>
#include <vector>

#include "lessons/RecordItemView.h"
#include "platform/runtime/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalContent.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::RectTransform;

// Builds a row as the list would clone it, with the button on the root. The builder runs for each
// instance, so rows share no labels or icons. The 300 by 40 size must agree with the list's
// PrototypeSize in the fixture below.
std::shared_ptr<engine::Prefab> RowPrefab() {
    return std::make_shared<engine::Prefab>("Row", [](GameObject& root) {
        root.AddComponent<RectTransform>()->setSizeDelta({300, 40});
        auto* view = root.AddComponent<RecordItemView>();
        view->TitleLabel = GameObject::CreateUI("Title", root.transform())->AddComponent<engine::TextLabel>();
        view->BodyLabel = GameObject::CreateUI("Body", root.transform())->AddComponent<engine::TextLabel>();
        view->Icon = GameObject::CreateUI("Icon", root.transform())->AddComponent<engine::Image>();
        view->Button = root.AddComponent<engine::Button>();
    });
}

// The first column decides first: empty gives no record, and text that is not an integer gives a
// header titled with that text. For a number, an empty third column means a link, with its title
// in the fourth column and its address in the fifth. Otherwise the row is an entry: title second,
// key third, kind fourth.
TEST(InfoLinkRowsTest, EachRowKindBecomesItsRecord) {
    using Fields = std::vector<std::string>;
    // The empty first column wins even though the fourth holds a valid kind, so a row like this is
    // skipped rather than parsed or refused.
    EXPECT_FALSE(InfoLinksPage::TryParseRow(Fields{"", "x", "y", "Match", "z"}));

    auto header = InfoLinksPage::TryParseRow(Fields{"Games", "", "", ""});
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->IsHeader);
    EXPECT_EQ(header->Title, "Games");

    // Blanks around the number are accepted: " 12 " still counts as an integer, so this row
    // doesn't turn into a header.
    auto link = InfoLinksPage::TryParseRow(
        Fields{" 12 ", std::string(InfoLinksPage::PlainLinkMarker), "", "Our site", "https://example.org"});
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsLink);
    EXPECT_FALSE(link->IsHeader);
    EXPECT_EQ(link->Title, "Our site");
    EXPECT_EQ(link->Url, "https://example.org");
    EXPECT_EQ(link->Kind, ExerciseKind::WebLink);
    // A negative number is an integer too. The second column is "video" and not the plain marker,
    // which makes the link a media link.
    EXPECT_EQ(InfoLinksPage::TryParseRow(Fields{"-3", "video", "", "Clip", "https://example.org/v"})->Kind,
              ExerciseKind::MediaLink);

    auto entry = InfoLinksPage::TryParseRow(Fields{"7", "Counting game", "Counting", "SequencedMatch"});
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->IsLink);
    EXPECT_EQ(entry->Title, "Counting game");
    EXPECT_EQ(entry->Text, "Counting");
    // The number matters as well as the name: kinds are cast to int to reach their place in
    // IconTable, so reordering the enum would move icons to other kinds.
    EXPECT_EQ(static_cast<int>(entry->Kind), 5);

    // A short row reads its missing columns as empty: a link without an address.
    EXPECT_TRUE(InfoLinksPage::TryParseRow(Fields{"1"})->IsLink);
    // Not an integer (beyond 32 bits, or with trailing text): a header.
    EXPECT_TRUE(InfoLinksPage::TryParseRow(Fields{"99999999999", "", "k", "Match"})->IsHeader);
    EXPECT_TRUE(InfoLinksPage::TryParseRow(Fields{"3a", "", "k", "Match"})->IsHeader);

    // A kind that can't be read throws instead of giving an empty result, which keeps it apart
    // from a row that is merely skipped. ADD_FAILURE catches the case where nothing is thrown, and
    // the message must end with the text that was refused.
    try {
        InfoLinksPage::TryParseRow(Fields{"2", "Title", "Key", "match"}); // case-sensitive
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), std::string(InfoLinksPage::BadKindMessage) + "match");
    }
}

// Holds a complete page over a loaded hub scene: three tabs with a table each, a list of recycled
// rows, an overlay with the back button, and one content scene that can be loaded. Tests reach
// rows through Row() and press their buttons as a user would.
class InfoPageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content system outlives a single test, so it is reset both here and in TearDown.
        engine::ContentSystem::ResetForTests();
        engine::SceneRegistry::Register("Hub", [](engine::Scene&) { GameObject::Create("HubRoot"); });
        engine::SceneManager::LoadScene("Hub");
        // The load gets its frame before any page object is created, so it can't sweep them away
        // with the previous scene.
        Step();
        // "Counting" is the one key with content behind it. The first table also names "Missing",
        // whose load therefore has to fail.
        content = std::make_unique<LocalContent>(std::vector<std::string>{"Counting"});
        engine::Application::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });

        GameObject* pageObject = GameObject::CreateUI("InfoPage");
        page = pageObject->AddComponent<InfoLinksPage>();
        page->SceneSlot = GameObject::Create("Slot")->AddComponent<AdditiveSceneSlot>();
        GameObject* pageRoot = GameObject::CreateUI("PageRoot", pageObject->transform());
        page->PageRoot = pageRoot;
        GameObject* overlay = GameObject::CreateUI("Overlay", pageObject->transform());
        page->BackButton = GameObject::CreateUI("Back", overlay->transform())->AddComponent<engine::Button>();
        // The back button is a child of the overlay, so it can't be used until the page shows the
        // overlay.
        overlay->SetActive(false);
        page->ContentOverlay = overlay;
        page->QuitButton = GameObject::CreateUI("Quit", pageRoot->transform())->AddComponent<engine::Button>();
        // A child of the page object and not of PageRoot, so hiding the root leaves it active and
        // the page has to switch it off separately.
        page->PageInput = GameObject::CreateUI("Input", pageObject->transform())->AddComponent<engine::Button>();
        page->TabButton1 = GameObject::CreateUI("Tab1", pageRoot->transform())->AddComponent<engine::Button>();
        page->TabButton2 = GameObject::CreateUI("Tab2", pageRoot->transform())->AddComponent<engine::Button>();
        page->TabButton3 = GameObject::CreateUI("Tab3", pageRoot->transform())->AddComponent<engine::Button>();

        GameObject* listObject = GameObject::CreateUI("List", pageRoot->transform());
        static_cast<RectTransform*>(listObject->transform())->setSizeDelta({300, 400});
        list = listObject->AddComponent<RecyclingScrollRect>();
        list->content =
            static_cast<RectTransform*>(GameObject::CreateUI("Content", listObject->transform())->transform());
        list->Prototype = RowPrefab();
        // With the spacing a row takes 40 + 10 = 50 px, so about eight of them fill the 400 px
        // view. The 24 records of the first table leave plenty to scroll.
        list->PrototypeSize = {300, 40};
        list->Spacing = 10.f;
        page->RecordList = list;

        // Record indexes used by the tests: 0 is the header "Info", 1 the link, 2 the counting
        // game. The ",,," line gives no record, so the broken game is 3, not 4.
        std::string first = "Info\n1,link,,Our site,https://example.org\n2,Counting game,Counting,Match\n,,,\n"
                            "3,Broken game,Missing,Match\n";
        for (int i = 0; i < 20; ++i)
            first += std::to_string(10 + i) + ",Game " + std::to_string(i) + ",Counting,Match\n";
        page->TableAsset1 = std::make_shared<engine::TextAsset>("Table1", first);
        // The row after the bad one is valid, so a record for it would show that parsing had gone
        // on past the error.
        page->TableAsset2 = std::make_shared<engine::TextAsset>("Table2", "More\n3,Bad,Key,Nope\n4,After,Key2,Match\n");
        page->TableAsset3 = std::make_shared<engine::TextAsset>("Table3", "5,video,,Clip,https://example.org/v\n");
        matchIcon = std::make_shared<engine::Sprite>("match");
        fallbackIcon = std::make_shared<engine::Sprite>("fallback");
        page->IconTable[0].sprite = fallbackIcon;
        page->IconTable[static_cast<int>(ExerciseKind::Match)].sprite = matchIcon;
        // Must stay after the sprites are set by position, because erasing an entry shifts those
        // behind it.
        page->IconTable.erase(page->IconTable.begin() + static_cast<int>(ExerciseKind::MediaLink)); // no entry
        // Tables, icons and buttons have to be assigned by now, since the page parses and connects
        // them when it starts.
        Step(2); // Start, then the cells' Start
    }
    void TearDown() override {
        engine::ContentSystem::ResetForTests();
        EngineTest::TearDown();
    }
    // Gives null when the index has no cell, either because the row is scrolled out of view or
    // because the table is shorter. Tests use that to check that a row is absent.
    RecordItemView* Row(int index) { return dynamic_cast<RecordItemView*>(list->Controller->Layout().CellAt(index)); }

    std::unique_ptr<LocalContent> content;
    InfoLinksPage* page = nullptr;
    RecyclingScrollRect* list = nullptr;
    std::shared_ptr<engine::Sprite> matchIcon, fallbackIcon;
    std::vector<std::string> opened;
};

TEST_F(InfoPageTest, StartParsesEveryTableABadKindStoppingOnlyItsOwnAndShowsTabOne) {
    EXPECT_EQ(InfoLinksPage::Instance.get(), page);
    // The header, the link, the counting game and the broken game make 4, and the loop adds 20.
    EXPECT_EQ(page->Records1.Count(), 24);
    EXPECT_EQ(page->Records2.Count(), 1); // "More"; the bad row ends the table
    EXPECT_EQ(page->Records3.Count(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(InfoLinksPage::BadKindMessage) + "Nope"));
    // Compared by address: the page points at its own record set, and a tab press only moves the
    // pointer.
    EXPECT_EQ(page->CurrentRecords, &page->Records1);
    ASSERT_TRUE(Row(0));
    EXPECT_TRUE(Row(0)->TitleLabel->gameObject()->activeSelf());
    EXPECT_EQ(Row(0)->TitleLabel->text(), "Info");
    EXPECT_FALSE(Row(0)->Icon->gameObject()->activeSelf());
    // An entry shows its title in the body label; the title label is for headers.
    EXPECT_EQ(Row(2)->BodyLabel->text(), "Counting game");
    EXPECT_EQ(Row(2)->Icon->sprite, matchIcon);

    page->TabButton3->Press();
    EXPECT_EQ(page->CurrentRecords, &page->Records3);
    EXPECT_EQ(Row(0)->Icon->sprite, fallbackIcon); // no entry for its kind
    // The third table has one record, so the cell that showed row 1 of the first tab must be gone,
    // not left with old text.
    EXPECT_FALSE(Row(1));
}

TEST_F(InfoPageTest, SwitchingTabsScrollsBackToTheTop) {
    // 300 px is six rows of 50, so row 0 lies wholly above the view and its cell is taken back in
    // the next frame.
    list->content->setAnchoredPosition({0, 300});
    Step();
    EXPECT_FALSE(Row(0));
    // Goes to another tab and returns, so the old offset would show if a switch kept it.
    page->TabButton2->Press();
    page->TabButton1->Press();
    EXPECT_FLOAT_EQ(list->content->anchoredPosition().y, 0.f);
    EXPECT_TRUE(Row(0));
}

TEST_F(InfoPageTest, ALinkRowOpensItsAddressAndQuitEndsTheApplication) {
    Row(1)->Button->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org"}));
    Row(0)->Button->Press(); // a header does nothing
    EXPECT_EQ(opened.size(), 1u);
    page->QuitButton->Press();
    // Quitting is only recorded as a request here, so the test process runs on.
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(InfoPageTest, BackAfterAContentSceneHidesTheOverlayFirstAndShowsThePageOnlyAfterTheUnload) {
    // The page is hidden and its input switched off within the press itself, before loading has
    // finished, so a second row can't be pressed meanwhile. The overlay waits for the scene.
    Row(2)->Button->Press();
    EXPECT_FALSE(page->PageRoot->activeSelf());
    EXPECT_FALSE(page->PageInput->enabled());
    ASSERT_TRUE(StepUntil([&] { return page->ContentOverlay->activeSelf(); }));
    EXPECT_TRUE(GameObject::Find("CountingRoot"));
    EXPECT_EQ(page->LoadedKey, "Counting");

    // The order of the way back: the overlay goes at once, then the scene unloads, then a short
    // wait passes, and only then does the page return with its input.
    page->BackButton->Press();
    EXPECT_FALSE(page->ContentOverlay->activeSelf());
    EXPECT_FALSE(page->PageRoot->activeSelf());
    ASSERT_TRUE(StepUntil([] { return !GameObject::Find("CountingRoot"); }));
    EXPECT_FALSE(page->PageRoot->activeSelf()); // the settle wait
    ASSERT_TRUE(StepUntil([&] { return page->PageRoot->activeSelf(); }));
    EXPECT_TRUE(page->PageInput->enabled());
    // Has to come before the reload below, which adds a warning of its own.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);

    // Reload: closes (nothing held now, a warning) and opens the last key again.
    page->ReloadContent();
    ASSERT_TRUE(StepUntil([&] { return page->ContentOverlay->activeSelf(); }));
    EXPECT_TRUE(GameObject::Find("CountingRoot"));
}

TEST_F(InfoPageTest, AContentEntryWhoseSceneFailsToLoadBringsThePageBack) {
    // Row 3 has the key "Missing". The press hides the page as for any content entry, so the
    // failure path must undo that, or the user would be left with neither page nor overlay.
    Row(3)->Button->Press();
    EXPECT_FALSE(page->PageRoot->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return page->PageRoot->activeSelf(); }));
    EXPECT_FALSE(page->ContentOverlay->activeSelf());
    EXPECT_TRUE(page->PageInput->enabled());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(AdditiveSceneSlot::LoadFailedMessage) + "Missing"));
    // The key of a failed load is not kept, so it can't pass for the content last opened.
    EXPECT_TRUE(page->LoadedKey.empty());
}

class RecordItemViewTest : public EngineTest {};

// Cells are reused, so Bind has to undo what the previous record switched on as well as fill in
// the new one.
TEST_F(RecordItemViewTest, RebindingFromAnEntryToAHeaderHidesTheIconAndBodyAndAClickWithoutAHandlerDoesNothing) {
    auto* view = engine::Instantiate(RowPrefab())->GetComponent<RecordItemView>();
    auto entry = std::make_shared<InfoLinkRecord>();
    entry->Title = "Counting game";
    view->Bind(entry);
    EXPECT_TRUE(view->Icon->gameObject()->activeSelf());
    EXPECT_EQ(view->BodyLabel->text(), "Counting game");
    auto header = std::make_shared<InfoLinkRecord>();
    header->Title = "Games";
    header->IsHeader = true;
    view->Bind(header);
    EXPECT_FALSE(view->Icon->gameObject()->activeSelf());
    EXPECT_FALSE(view->BodyLabel->gameObject()->activeSelf());
    EXPECT_TRUE(view->TitleLabel->gameObject()->activeSelf());
    EXPECT_EQ(view->TitleLabel->text(), "Games");

    // Gives the view its start, where it connects to its button; until then a press would prove
    // nothing about the missing handler.
    Step();
    view->Button->Press(); // no handler yet
    int clicks = 0;
    // The handler must receive the record bound last, the header, and not the entry the cell
    // showed before. One click in total shows that the earlier press was neither kept for later
    // nor connected twice.
    view->SetClickHandler([&](IRecyclingCell& cell, const CellRecordPtr& record) {
        EXPECT_EQ(&cell, view);
        EXPECT_EQ(record, header);
        ++clicks;
    });
    view->Button->Press();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace lh::test
