// The companion shop against the local web service: the learner's points in the stored record, a
// purchase confirmed and saved, an unaffordable entry refused with a popup (its id recorded), owned
// entries closed to clicks, and no row clickable while the dialog asks.
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/ProgressFlags.h"
#include "core/TapInteractionInput.h"
#include "hub/interactables/CompanionCatalog.h"
#include "hub/player/PlayerController.h"
#include "lessons/PointsCounter.h"
#include "lessons/PopupPanel.h"
#include "lessons/SelectionListScreen.h"
#include "lessons/UserDataStore.h"
#include "platform/content/ContentHash.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "server/Service.h"
#include "tests/core/CoreTest.h"
#include "tests/core/HubMenuFixture.h"
#include "tests/core/LocalServiceFixture.h"
#include "tests/hub/HubSounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lh;
using engine::GameObject;
using engine::Vector2;

// The same string is written to catalog.json and hashed into catalog.hash, so the two files agree
// whatever it holds. Edit it here and the hash follows.
const std::string Catalog = R"({"entries":[]})";

// The cast depends on CreateUI giving the object a RectTransform. The Image gives the pointer
// something to hit over the whole rectangle, and the position is the anchored one, relative to the
// parent.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, Vector2 at, Vector2 size = {200, 60}) {
    auto* go = GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Image>();
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(at);
    return go;
}

// Buttons are clicked by screen position, so the place given here must keep clear of the rows and
// of the other buttons.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 at) {
    return Box(name, parent, at)->AddComponent<engine::Button>();
}

// The id doubles as the display name. That is why the tests can expect "fox" alike as the row's
// object name, in the dialog's question and as the stored selection.
CompanionEntryPtr Entry(const std::string& id, int cost) {
    auto entry = std::make_shared<CompanionChoice>(id);
    entry->DisplayName = id;
    entry->Id = id;
    entry->Cost = cost;
    return entry;
}

// Each test signs in with a number of points, fills the stand's Entries or Groups, calls Open and
// then clicks by screen position. The order matters: the rows are made from what the stand holds
// at opening, and the points come from a record that has gone to the service and back.
class Shop : public lh::test::CoreTest, protected lh::test::WithLocalService {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The purchase test adds a Message listener that captures a local vector by reference and
        // does not remove it, so no listener may live on into the next test.
        GameSignals::ResetSignals();
        auto folder = serverDir.path() / "content" / "remote" / "windows";
        std::filesystem::create_directories(folder);
        // Both streams are temporaries, closed at the end of their statements, so the files are
        // complete on disk before the service starts.
        std::ofstream(folder / "catalog.json") << Catalog;
        std::ofstream(folder / "catalog.hash") << engine::ContentHash::Of(Catalog);
        // The account must exist before SignInWithPoints uses the same name and password.
        // ASSERT_TRUE inside the lambda leaves just the lambda: a failure is recorded, but SetUp
        // goes on.
        StartService(
            [](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", false, {"course-a"})); });
        // BaseUrl is read from the started service, so this cannot move above StartService.
        // "content/" is appended directly, which relies on the base ending in a slash.
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        settings = MakeSettings();
        sounds = lh::test::MakeHubSounds({SoundId::SelectionEntryOpened, SoundId::PurchaseConfirmed});
        BuildHub();
    }
    void TearDown() override {
        service->Stop();
        CoreTest::TearDown();
    }

    // Signed in, with a stored record holding `points`, loaded as the sign-in loads it.
    void SignInWithPoints(int points) {
        // A failed ASSERT in this helper returns from the helper and not from the test that called
        // it, so later failures in the same test may just follow from this one.
        ASSERT_TRUE(SignInAs("ann", "ann-Secret-41"));
        UserData record;
        record.Profile.Id = "ann";
        record.Profile.Points = points;
        // SetCurrent(0) below needs a course at index 0. The key matches the one course the
        // account was given in SetUp.
        record.Courses.emplace_back().CourseKey = "course-a";
        bool stored = false;
        // The post completes through a callback, so the helper steps until the flag is set.
        // Loading before that could miss the new record.
        AppSettings::PostAccountData(JsonBody::ToUtf8Json(record), [&](const std::vector<uint8_t>&) { stored = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return stored; }));
        bool ready = false;
        settings->Initialize([&] { ready = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return ready; }));
        UserDataStore::Data->SetCurrent(0);
        // Confirms the round trip: the number posted to the service is the one the counter reports
        // after loading, so a test starts from a known balance.
        ASSERT_EQ(PointsCounter::Points(), points);
    }

    void BuildHub() {
        auto* rootGo = GameObject::Create("HubRoot");
        hub = rootGo->AddComponent<GameManager>();
        auto parts = lh::test::MakeHubMenu(rootGo->transform());
        hub->Menu = parts.menu;
        auto* playerGo = GameObject::Create("Player", rootGo->transform());
        playerGo->AddComponent<engine::CharacterController>();
        player = playerGo->AddComponent<PlayerController>();
        // The player and the tap input stay switched off as components. The tests read their
        // InputLocked and InputEnabled() states and do not drive them.
        player->setEnabled(false);
        hub->Player = player;
        taps = playerGo->AddComponent<TapInteractionInput>();
        taps->setEnabled(false);
        GameObject::Create("Flags")->AddComponent<ProgressFlags>();

        // Click is given a screen point and not a target, so what it reaches depends on this event
        // system, the canvas's raycaster and whatever lies on top at that point.
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::StandaloneInputModule>();
        auto* canvasGo = GameObject::CreateUI("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::GraphicRaycaster>();
        engine::Transform* canvas = canvasGo->transform();

        // Under the menu, so the menu's HideAllPanels closes it with the others.
        screen = GameObject::Create("Shop", hub->Menu->transform())->AddComponent<SelectionListScreen>();
        // Root hangs under the canvas while the screen component sits on its own object under the
        // menu. Hiding Root therefore leaves the component's object active.
        screen->Root = GameObject::CreateUI("ShopRoot", canvas);
        engine::Transform* root = screen->Root->transform();
        screen->Container = GameObject::CreateUI("Rows", root)->transform();
        screen->Title = GameObject::CreateUI("Title", root)->AddComponent<engine::TextLabel>();
        screen->Icon = GameObject::CreateUI("Picture", root)->AddComponent<engine::Image>();
        screen->PointsLabel = GameObject::CreateUI("Points", root)->AddComponent<engine::TextLabel>();
        // These three sit at the root's centre and come after the Rows container, so they would
        // lie over the first row and take the clicks meant for it.
        for (engine::Graphic* g :
             std::vector<engine::Graphic*>{screen->Title.get(), screen->Icon.get(), screen->PointsLabel.get()})
            g->raycastTarget = false;
        // The builder runs for each row made. Icon and cost ignore the pointer, leaving the row's
        // own Image to be hit, and both markers start inactive, so a marker seen in a test was
        // switched on by the shop.
        screen->RowPrefab = std::make_shared<engine::Prefab>("Row", [](GameObject& go) {
            auto* rect = go.AddComponent<engine::RectTransform>();
            rect->setSizeDelta({200, 60});
            go.AddComponent<engine::Image>();
            auto* row = go.AddComponent<SelectionRow>();
            row->Button = go.AddComponent<engine::Button>();
            row->Icon = GameObject::CreateUI("Icon", go.transform())->AddComponent<engine::Image>();
            row->Icon->raycastTarget = false;
            row->CostLabel = GameObject::CreateUI("Cost", go.transform())->AddComponent<engine::TextLabel>();
            row->CostLabel->raycastTarget = false;
            auto* owned = GameObject::CreateUI("Owned", go.transform());
            row->OwnedMarker = owned->transform();
            owned->SetActive(false);
            auto* lock = GameObject::CreateUI("Lock", go.transform());
            row->LockMarker = lock->transform();
            lock->SetActive(false);
        });
        auto* dialogGo = GameObject::CreateUI("Confirm", canvas);
        dialog = dialogGo->AddComponent<ConfirmDialog>();
        // Here too the hidden part is a separate object. ConfirmRoot is created after ShopRoot
        // under the same canvas, so it is drawn above the rows.
        dialog->Root = GameObject::CreateUI("ConfirmRoot", canvas);
        dialog->Text =
            GameObject::CreateUI("ConfirmText", dialog->Root->transform())->AddComponent<engine::TextLabel>();
        // At 200 wide, Yes spans x from -400 to -200 and No from 200 to 400, both at y -400. The
        // rows span -100 to 100 from y 0 upwards, so no click meant for one can land on another.
        dialog->YesButton = MakeButton("Yes", dialog->Root->transform(), {-300, -400});
        dialog->NoButton = MakeButton("No", dialog->Root->transform(), {300, -400});
        dialog->Root->SetActive(false);
        screen->Confirm = dialog;
        screen->Root->SetActive(false);

        // The stand starts without entries; each test fills it before calling Open. All the wiring
        // above has to be finished before the step below.
        stand = GameObject::Create("Stand")->AddComponent<CompanionCatalog>();
        stand->DisplayName = "Companions";
        stand->Picture = std::make_shared<engine::Sprite>("stand");
        Step(); // Start
    }

    // Opens the stand and lays the rows out one above the other from the screen's centre.
    void Open() {
        // OpenEntry must come first, because the loop moves the rows it made. Rows are 60 high and
        // 100 apart: row 0 covers y -30 to 30 and row 1 covers 70 to 130, so each centre belongs
        // to one row.
        screen->OpenEntry(stand);
        for (size_t i = 0; i < screen->Rows.size(); ++i)
            static_cast<engine::RectTransform*>(screen->Rows[i]->transform())
                ->setAnchoredPosition({0, 100.f * static_cast<float>(i)});
        Step();
    }
    // World x and y are taken as screen coordinates without any camera projection, which fits a
    // canvas laid out in screen units.
    static Vector2 ScreenOf(const engine::Component* c) {
        auto p = c->transform()->position();
        return {p.x, p.y};
    }
    // This clicks the point where the component stands, not the component itself. Anything lying
    // above it takes the click, which is what lets the tests show that a row is blocked.
    void Click(const engine::Component* c) { engine::PointerDriver::Click(ScreenOf(c)); }
    // The row is looked up again on each call, so a test does not hold a pointer to a row across a
    // purchase or a Refresh.
    SelectionRow* Row(size_t i) { return screen->Rows[i].get(); }
    // activeSelf reads the object's own flag and ignores its parents, so a marker's state does not
    // depend on whether the panel around it is shown.
    static bool Shows(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    // Reads the service's copy, not the one in the client's memory. A missing record and one that
    // does not parse both give nullopt, so a polling caller can simply try again.
    std::optional<UserData> Stored() {
        auto text = service->StoredUserRecord("ann");
        if (!text) return std::nullopt;
        auto record = engine::JsonUtility::FromJson<UserData>(*text);
        if (!record) return std::nullopt;
        return record.value();
    }

    AppSettings* settings = nullptr;
    AudioManager* sounds = nullptr;
    GameManager* hub = nullptr;
    PlayerController* player = nullptr;
    TapInteractionInput* taps = nullptr;
    SelectionListScreen* screen = nullptr;
    ConfirmDialog* dialog = nullptr;
    CompanionCatalog* stand = nullptr;
};

TEST_F(Shop, OpeningShowsTheStandAndItsRowsAndBlocksTheHubUntilClosed) {
    SignInWithPoints(25);
    // With 25 points both entries are affordable, so the second row's refusal below comes from
    // ownership and not from its price of 5.
    stand->Entries = {Entry("fox", 10), Entry(std::string(CompanionRecord::DefaultCompanionId), 5)};
    int closed = 0;
    screen->Closed.Add(engine::Action<>([&] { ++closed; }));
    Open();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(screen->Current.get(), stand);
    EXPECT_EQ(screen->Title->text(), "Companions");
    EXPECT_EQ(screen->Icon->sprite, stand->Picture);
    EXPECT_EQ(screen->PointsLabel->text(), "25");
    EXPECT_EQ(lh::test::SoundsPlayed(), (std::vector<std::string>{"sound 29"}));
    EXPECT_TRUE(player->InputLocked);
    EXPECT_FALSE(taps->InputEnabled());

    ASSERT_EQ(screen->Rows.size(), 2u);
    EXPECT_EQ(Row(0)->gameObject()->name(), "fox");
    EXPECT_EQ(Row(0)->CostLabel->text(), "10");
    EXPECT_FALSE(Shows(Row(0)->OwnedMarker.get()));
    // The roster's default companion is owned: marked, and its button takes no click.
    EXPECT_TRUE(Shows(Row(1)->OwnedMarker.get()));
    EXPECT_FALSE(Row(1)->Button->interactable());
    Click(Row(1));
    EXPECT_FALSE(dialog->Root->activeSelf());

    // The hub menu closes it with its other panels.
    hub->Menu->HideAllPanels();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen->Current);
    EXPECT_TRUE(screen->Rows.empty());
    EXPECT_FALSE(player->InputLocked);
    EXPECT_TRUE(taps->InputEnabled());
    // Closing has emptied Current, and opening without an entry is an error and not an empty shop.
    // OpenEntry is the way in that supplies one.
    EXPECT_THROW(screen->Open(), std::logic_error);
}

// The boundary case: 10 points against a cost of 10 must be accepted and leave 10 - 10 = 0.
TEST_F(Shop, AnEntryCostingAllThePointsIsBoughtAndTheSavedRecordShowsNoneLeft) {
    SignInWithPoints(10);
    stand->Entries = {Entry("fox", 10)};
    std::vector<std::string> messages;
    GameSignals::Message->AddListener([&](std::string text) { messages.push_back(text); });
    Open();
    Click(Row(0));
    ASSERT_TRUE(dialog->Root->activeSelf());
    EXPECT_EQ(dialog->Text->text(), std::string(SelectionListScreen::ConfirmPrefix) + "fox" +
                                        std::string(SelectionListScreen::ConfirmSuffix));
    Click(dialog->YesButton.get());

    EXPECT_FALSE(dialog->Root->activeSelf());
    // These checks follow the click without waiting, unlike the stored record further down, which
    // has to be polled.
    EXPECT_EQ(PointsCounter::Points(), 0);
    EXPECT_EQ(screen->PointsLabel->text(), "0");
    EXPECT_TRUE(Shows(Row(0)->OwnedMarker.get()));
    EXPECT_FALSE(Row(0)->Button->interactable());
    EXPECT_EQ(UserDataStore::Data->Profile.Companions.SelectedId, "fox");
    // The order is part of the check: the companion is chosen first, and the purchase is announced
    // after it.
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(CompanionCatalog::ChosenMessagePrefix) + "fox",
                                                  std::string(SelectionRow::ItemBoughtPrefix) + "fox"}));
    EXPECT_EQ(lh::test::SoundsPlayed(), (std::vector<std::string>{"sound 29", "sound 30"}));

    // The message's save carries the points left.
    ASSERT_TRUE(StepWhileWaiting([&] {
        auto stored = Stored();
        return stored && stored->Profile.Companions.SelectedId == "fox";
    }));
    // The record posted at sign-in held 10 points. A save made before the points were taken would
    // show "fox" together with 10, so this catches a wrong order of paying and saving.
    EXPECT_EQ(Stored()->Profile.Points, 0);
}

TEST_F(Shop, AnUnaffordableClickRecordsTheIdAndQueuesTheNotEnoughPointsPopup) {
    SignInWithPoints(4);
    // The flag equals the group's key, and the entry is offered through Groups here and not
    // through Entries. The price of 5 is one more than the 4 points held.
    UserDataStore::Data->Profile.Flags = {"island"};
    stand->Groups = {{"island", {Entry("owl", 5)}}};
    Open();
    ASSERT_EQ(screen->Rows.size(), 1u);
    EXPECT_TRUE(Shows(Row(0)->LockMarker.get()));
    Click(Row(0));
    EXPECT_FALSE(dialog->Root->activeSelf());
    // The refused click still records the id, although nothing is bought and the points stay at 4.
    EXPECT_EQ(UserDataStore::Data->Profile.Choices.SelectedIds, (std::vector<std::string>{"owl"}));
    ASSERT_TRUE(PopupPanel::Current);
    EXPECT_EQ(PopupPanel::Current->gameObject()->name(), "Popup4(Clone)");
    EXPECT_EQ(PopupPanel::Current->BodyText->text(), SelectionListScreen::NotEnoughPointsText);
    EXPECT_EQ(PointsCounter::Points(), 4);

    // A second click records nothing more; the next refresh has no lock.
    Click(Row(0));
    EXPECT_EQ(UserDataStore::Data->Profile.Choices.SelectedIds.size(), 1u);
    screen->Refresh();
    ASSERT_EQ(screen->Rows.size(), 1u);
    EXPECT_FALSE(Shows(Row(0)->LockMarker.get()));
}

// With 30 points either entry is affordable, so the second row's silence can come from the open
// dialog alone.
TEST_F(Shop, NoRowTakesAClickWhileTheDialogAsksAndNoGivesThemBack) {
    SignInWithPoints(30);
    stand->Entries = {Entry("fox", 10), Entry("cat", 10)};
    Open();
    Click(Row(0));
    ASSERT_TRUE(dialog->Root->activeSelf());
    Click(Row(1)); // the dialog still asks about the fox
    EXPECT_EQ(dialog->Text->text(), std::string(SelectionListScreen::ConfirmPrefix) + "fox" +
                                        std::string(SelectionListScreen::ConfirmSuffix));
    // A click that reaches a row records its id, even before the purchase is confirmed. The
    // absence of "cat" shows that the second click did not get through.
    EXPECT_EQ(UserDataStore::Data->Profile.Choices.SelectedIds, (std::vector<std::string>{"fox"}));

    Click(dialog->NoButton.get());
    EXPECT_FALSE(dialog->Root->activeSelf());
    EXPECT_EQ(PointsCounter::Points(), 30);
    // The same click at the same place now opens the question about the cat, so refusing has made
    // the rows clickable again.
    Click(Row(1));
    EXPECT_EQ(dialog->Text->text(), std::string(SelectionListScreen::ConfirmPrefix) + "cat" +
                                        std::string(SelectionListScreen::ConfirmSuffix));
}

} // namespace
