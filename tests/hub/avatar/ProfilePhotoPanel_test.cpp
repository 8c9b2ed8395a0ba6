// The photo panel: open and close as a hub panel, the generated option lists and their scrolling
// window, the tabs, and the photo written on close and shown again on the next wake-up.
#include "core/GameManager.h"
#include "exercises/ProfileTabButton.h"
#include "hub/avatar/AccessoryItem.h"
#include "hub/avatar/OptionButtonView.h"
#include "hub/avatar/OutfitItem.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/avatar/ScrollingOptionList.h"
#include "hub/player/PlayerController.h"
#include "lessons/AvatarOptionItem.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/hub/avatar/PhotoPanelFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

using PhotoPanel = lh::test::PhotoPanelFixture;

// Exercises the panel through its public calls, from opening and browsing to the photo written on
// close. Open() locks the player's input and builds the option lists; Close() takes the photo,
// clears the lists, releases the player and raises Closed. Most effects are checked straight after
// the call, while starting list items and removing destroyed ones needs a Step(). Here a second
// round shows that Closed is raised once per close and not just the first time.
TEST_F(PhotoPanel, OpenHoldsThePlayerAndEveryCloseReleasesItAndRaisesClosed) {
    int closed = 0;
    panel->Closed.Add([&closed] { ++closed; });

    panel->Open();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(manager->Player->InputLocked);
    EXPECT_EQ(closed, 0);

    panel->Close();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(manager->Player->InputLocked);
    EXPECT_EQ(closed, 1);
    panel->Open();
    panel->Close();
    EXPECT_EQ(closed, 2);
}

TEST_F(PhotoPanel, OpenListsTheCurrentBodysOptionsWithUnlockedOnesLastAndCloseClearsThem) {
    auto outfit = std::make_shared<OutfitItem>("Jacket");
    outfit->Id = "jacket";
    outfit->Icon = std::make_shared<engine::Sprite>("jacket");
    outfit->Textures = MakeTextures(5);
    auto hat = std::make_shared<AccessoryItem>("Hat");
    hat->Id = "hat";
    hat->Icon = std::make_shared<engine::Sprite>("hat");
    hat->Prefab = std::make_shared<engine::Prefab>("Hat", [](engine::GameObject&) {});
    customizer->UnlockApplier.ItemCatalog = {outfit, hat};
    UserDataStore::Data->Profile.Companions.UnlockedIds = {"jacket", "hat"};
    // The owned items are merged when the customiser starts, so this step must come before Open()
    // for the lists to include them.
    Step();

    panel->Open();
    ScrollingOptionList& outfits = *panel->OutfitList;
    ScrollingOptionList& options = *panel->OptionObjectList;
    // Four outfit icons plus the jacket, and three option icons plus the hat; with the two preset
    // bodies that makes 11 registered items.
    ASSERT_EQ(outfits.Items.size(), 5u);
    ASSERT_EQ(options.Items.size(), 4u);
    EXPECT_EQ(ProfilePhotoPanel::OptionItems.size(), 5u + 4u + 2u);
    EXPECT_EQ(outfits.Items[0]->Category, 1);
    EXPECT_EQ(options.Items[0]->Category, 2);
    // Sharing the list's own group is what makes the items exclude one another within that list.
    EXPECT_EQ(outfits.Items[0]->GetComponent<engine::Toggle>()->group(), outfits.GetComponent<engine::ToggleGroup>());
    Step(); // the shown items start: option numbers and previews
    EXPECT_EQ(Shown(outfits), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(options.Items[3]->OptionIndex, 3);
    EXPECT_EQ(options.Items[3]->Preview->sprite, hat->Icon);
    // The fifth outfit lies outside the window of four and has not started, so it has no number or
    // icon yet. One click shows it, and the step after that lets it start.
    outfits.NextButton->Press();
    Step();
    EXPECT_EQ(outfits.Items[4]->OptionIndex, 4);
    EXPECT_EQ(outfits.Items[4]->Preview->sprite, outfit->Icon);

    panel->Close();
    // The lists are emptied within Close(), but the item objects go with the next step, so the
    // child counts are read after it.
    EXPECT_TRUE(outfits.Items.empty());
    EXPECT_TRUE(ProfilePhotoPanel::OptionItems.empty());
    Step();
    EXPECT_EQ(outfits.transform()->childCount(), 0);
    EXPECT_EQ(options.transform()->childCount(), 0);
}

TEST_F(PhotoPanel, TheWindowShowsFourAndScrollsOneItemPerClick) {
    // Set before Open(), which builds the lists for the body in the record; body 1 takes its icons
    // from OtherBodyIcons.
    UserDataStore::Data->Profile.Avatar.Category0 = 1;
    customizer->OtherBodyIcons.Category1Icons = MakeIcons(10);
    panel->Open();
    Step();
    ScrollingOptionList& list = *panel->OutfitList;
    ASSERT_EQ(list.Items.size(), 10u);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(list.PreviousButton->interactable());
    EXPECT_TRUE(list.NextButton->interactable());
    // Ten items in a window of four leave 10 - 4 = 6 as the last first index, so six clicks reach
    // the end and turn the next button off.
    for (int i = 0; i < 6; ++i) list.NextButton->Press();
    EXPECT_EQ(Shown(list), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_FALSE(list.NextButton->interactable());
    EXPECT_TRUE(list.PreviousButton->interactable());
    list.NextButton->Press(); // not interactable: nothing moves
    EXPECT_EQ(Shown(list), (std::vector<int>{6, 7, 8, 9}));
    list.PreviousButton->Press();
    EXPECT_EQ(Shown(list), (std::vector<int>{5, 6, 7, 8}));
    // Called from position 5, so the return to the first four is a real move.
    list.ResetPosition();
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3}));
}

// Tab 5 has no page: the four pages are hidden, the title falls back to the number, and the change
// is still announced. Tab 0 comes last so that the title reads Body when the tab toggle is tried.
TEST_F(PhotoPanel, ShowTabShowsOnePageNamesItAndTellsTheItems) {
    int changes = 0;
    panel->TabChanged.Add([&changes] { ++changes; });
    struct Case {
        int tab;
        std::vector<bool> shown;
        const char* title;
    } cases[] = {{2, {false, false, true, false}, "Outfit"},
                 {5, {false, false, false, false}, "5"},
                 {0, {true, false, false, false}, "Body"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        panel->ShowTab(c.tab);
        for (int i = 0; i < PhotoPanelTabs::Count; ++i)
            EXPECT_EQ(panel->Tabs.Tabs[static_cast<size_t>(i)]->activeSelf(), c.shown[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(panel->TabTitle->text(), c.title);
    }
    EXPECT_EQ(changes, 3);

    // A tab toggle switched on shows its page; switched off it does nothing.
    auto* tabButton = engine::GameObject::Create("TabToggle")->AddComponent<ProfileTabButton>();
    // The button is given an index but no panel; it has to find the panel by itself.
    tabButton->TabIndex = 3;
    tabButton->OnToggled(false);
    EXPECT_EQ(panel->TabTitle->text(), "Body");
    tabButton->OnToggled(true);
    EXPECT_EQ(panel->TabTitle->text(), "Extras");
    EXPECT_TRUE(panel->Tabs.Tabs[3]->activeSelf());
}

// Follows the photo from the camera to the file and back, first on the panel that took it and then
// on a second panel that has nothing but the file.
TEST_F(PhotoPanel, ThePhotoTakenOnCloseIsA256RgbPngShownNowAndAtTheNextWake) {
    panel->Open();
    panel->Close();
    const auto bytes = engine::File::ReadAllBytes(ProfilePhotoPanel::PhotoFilePath());
    // A PNG opens with 8 signature bytes and a 25-byte header chunk, 33 in all. Within it, width
    // and height end at byte 23, the bit depth is byte 24 and the colour type byte 25.
    ASSERT_TRUE(bytes && bytes->size() > 33);
    EXPECT_EQ((*bytes)[25], 2) << "PNG colour type 2: RGB without alpha";
    // The initial size does not matter, as LoadImage takes on the size of the picture.
    engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(*bytes));
    EXPECT_EQ(decoded.width(), 256);
    EXPECT_EQ(decoded.height(), 256);
    EXPECT_EQ(decoded.GetPixel(200, 10), engine::Color32(200, 10, (200 * 7 + 10) & 0xFF, 255));
    // Taking the photo must leave no trace: camera off, no active render texture and no target on
    // the camera. A target left behind would send later rendering to the wrong place.
    EXPECT_FALSE(panel->PhotoCamera->gameObject()->activeSelf());
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);
    EXPECT_EQ(panel->PhotoCamera->targetTexture(), nullptr);

    // Stops the test here if the photo was not shown, since the lines below examine the new
    // sprite.
    ASSERT_NE(panel->PhotoImage->sprite, designed);
    const engine::Sprite& shown = *panel->PhotoImage->sprite;
    EXPECT_EQ(shown.rect.width, 256.f);
    EXPECT_EQ(shown.pivot.x, 0.5f);
    EXPECT_EQ(shown.pixelsPerUnit, 100.f);

    ProfilePhotoPanel* next = MakePanel("NextRun");
    ASSERT_NE(next->PhotoImage->sprite, designed);
    // Blue at (3, 250) is 271 & 0xFF = 15, so this also covers the wrap past 255.
    EXPECT_EQ(next->PhotoImage->sprite->texture->GetPixel(3, 250), engine::Color32(3, 250, (3 * 7 + 250) & 0xFF, 255));
}

TEST_F(PhotoPanel, AMissingEmptyOrBrokenFileKeepsTheDesignedPicture) {
    // The missing file: the panel from SetUp woke in an empty folder.
    EXPECT_EQ(panel->PhotoImage->sprite, designed);
    const std::vector<std::pair<const char*, std::string>> files = {{"empty", ""}, {"broken", "not a picture"}};
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(engine::File::WriteAllText(ProfilePhotoPanel::PhotoFilePath(), content));
        // Each panel wakes after the file is written, because waking is when the photo is read.
        EXPECT_EQ(MakePanel(what)->PhotoImage->sprite, designed);
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is not a picture"));
}

TEST_F(PhotoPanel, AFailedWriteKeepsTheOldPhotoAndStillRaisesClosed) {
    // A close without an open still takes a photo, which gives the good file that the failed write
    // must leave untouched.
    panel->Close();
    const auto before = engine::File::ReadAllBytes(ProfilePhotoPanel::PhotoFilePath());
    ASSERT_TRUE(before);
    // Without another picture, a write that went through would leave the same bytes and the
    // comparison below could not notice.
    panel->PhotoCamera->renderCallback = nullptr; // a plain background: another picture
    int closed = 0;
    panel->Closed.Add([&closed] { ++closed; });
    const auto shown = panel->PhotoImage->sprite;

    // Set after the first photo, so that only the second write is made to fail.
    engine::AtomicFile::SetFailureForTests(engine::AtomicWriteStep::Write);
    panel->Open();
    panel->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->IsOpen());
    // The whole content is compared, so a truncated or half-written file would be caught too.
    EXPECT_EQ(engine::File::ReadAllBytes(ProfilePhotoPanel::PhotoFilePath()), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not be written"));
    EXPECT_FALSE(panel->PhotoCamera->gameObject()->activeSelf());
    // The reload shows the kept picture again.
    EXPECT_EQ(panel->PhotoImage->sprite->texture->GetPixel(1, 2), shown->texture->GetPixel(1, 2));
}

TEST_F(PhotoPanel, AnOptionButtonShowsOneOfItsTwoLooksItsIconAndItsNumber) {
    auto* go = engine::GameObject::Create("OptionButton");
    auto* view = go->AddComponent<OptionButtonView>();
    view->UnselectedObject = engine::GameObject::Create("Unselected", go->transform());
    view->SelectedImage = engine::GameObject::Create("Selected", go->transform())->AddComponent<engine::Image>();
    view->Label = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::TextLabel>();
    // On first and then off, so both looks have to be switched in both directions.
    for (bool selected : {true, false}) {
        view->SetSelected(selected);
        EXPECT_EQ(view->SelectedImage->gameObject()->activeSelf(), selected);
        EXPECT_EQ(view->UnselectedObject->activeSelf(), !selected);
    }
    auto icon = std::make_shared<engine::Sprite>("icon");
    view->SetIcon(icon);
    EXPECT_EQ(view->SelectedImage->sprite, icon);
    view->SetLabel(7);
    // The number is shown as given, with no shift from a zero-based index to a count from one.
    EXPECT_EQ(view->Label->text(), "7");
}

} // namespace
