// The object info panel: buttons for unlocked variants with the active one marked, a choice and
// its second press, other panels closed first, hub input blocked while open, and Escape.
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SettingsPanel.h"
#include "core/TapInteractionInput.h"
#include "hub/interactables/VariantSelector.h"
#include "hub/player/PlayerController.h"
#include "lessons/ObjectInfoPanel.h"
#include "lessons/SelectedVariantView.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "lessons/VariantButtonView.h"
#include "lessons/VariantIcon.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;
using lh::test::EventLog;

// Opens the object info panel from a variant selector and follows its effect on the scene, the
// saved choice and the hub's input. SetUp builds a small hub with player, settings and panel, and
// a sofa with variants A, B and C, of which A and C are unlocked. Interact on the selector opens
// the panel, which fills its container with buttons. Pressing one changes the active variant, the
// title and the stored choice, and sends messages that the event log keeps. Input, log, signals
// and user data are static, so SetUp resets them before building.
class InfoPanel : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InputDevice::Reset();
        EventLog::Clear();
        GameSignals::ResetSignals();
        UserDataStore::Data = std::make_shared<UserData>();
        // B is left locked on purpose, so two buttons for three variants prove the filter.
        UserDataStore::Data->Profile.Companions.UnlockedIds = {"A", "C"};

        auto* rootGo = engine::GameObject::Create("HubRoot");
        auto* root = rootGo->AddComponent<GameManager>();
        menu = rootGo->AddComponent<HubMenuController>();
        root->Menu = menu;
        player = engine::GameObject::Create("Player", rootGo->transform())->AddComponent<PlayerController>();
        tap = player->gameObject()->AddComponent<TapInteractionInput>();

        settings = engine::GameObject::Create("Settings", rootGo->transform())->AddComponent<SettingsPanel>();
        settings->Root = engine::GameObject::Create("SettingsRoot", settings->transform());
        auto* panelGo = engine::GameObject::Create("ObjectInfo", rootGo->transform());
        panel = panelGo->AddComponent<ObjectInfoPanel>();
        // Root is a child and not the panel's own object. Hiding it leaves the component's object
        // active, so the component is still there to be opened.
        panel->Root = engine::GameObject::Create("PanelObject", panelGo->transform());
        panel->Root->SetActive(false);
        panel->ButtonContainer = engine::GameObject::Create("Buttons", panel->Root->transform())->transform();
        panel->TitleLabel =
            engine::GameObject::Create("Title", panel->Root->transform())->AddComponent<engine::TextLabel>();
        // The builder runs for each button made from the prefab, giving every one its own icon and
        // marker. The marker starts hidden, so a visible one was switched on by the panel.
        panel->VariantButtonPrefab = std::make_shared<engine::Prefab>("VariantButton", [](engine::GameObject& go) {
            go.AddComponent<engine::Button>();
            auto* view = go.AddComponent<VariantButtonView>();
            view->IconImage = engine::GameObject::Create("Icon", go.transform())->AddComponent<engine::Image>();
            auto* marker = engine::GameObject::Create("Marker", go.transform());
            marker->SetActive(false);
            view->SelectedMarker = marker->transform();
        });

        auto* sofaGo = engine::GameObject::Create("Sofa");
        selector = sofaGo->AddComponent<VariantSelector>();
        selector->Target = std::make_shared<TargetAsset>("SofaTarget");
        // The saved choice is tied to the selector by the target's name, so this text must equal
        // the TargetAsset name above.
        UserDataStore::Data->Profile.Choices.Variants.push_back({"SofaTarget", "A"});
        for (const char* name : {"A", "B", "C"}) {
            auto* variant = engine::GameObject::Create(name, sofaGo->transform());
            variant->AddComponent<VariantIcon>()->Icon = std::make_shared<engine::Sprite>(std::string("icon ") + name);
            // The scene agrees with the saved choice: A is on, the others are off.
            variant->SetActive(std::string(name) == "A");
            selector->Variants.emplace_back(variant);
        }
        Step();
        // Subscribed after the first step, so messages sent while the scene starts up are not in
        // the log.
        GameSignals::Message->AddListener([](std::string m) { EventLog::Add(m); });
    }
    // The user data hangs on a static pointer and would otherwise outlive the test.
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }

    // Reads the container's current children, in order. Buttons that are due for destruction are
    // still counted until the frame ends, so step once after a rebuild before counting.
    std::vector<engine::Button*> Buttons() const {
        std::vector<engine::Button*> buttons;
        engine::Transform* container = panel->ButtonContainer.get();
        for (int i = 0; i < container->childCount(); ++i)
            buttons.push_back(container->GetChild(i)->GetComponent<engine::Button>());
        return buttons;
    }
    static bool Marked(engine::Button* button) {
        return button->GetComponent<VariantButtonView>()->SelectedMarker->gameObject()->activeSelf();
    }
    // The sprite name, such as "icon C", shows which variant a button stands for.
    static std::string IconOf(engine::Button* button) {
        return button->GetComponent<VariantButtonView>()->IconImage->sprite->name();
    }
    // Index 0 is A, 1 is B and 2 is C, locked or not; button indices differ, since button 1 is C.
    engine::GameObject* Variant(int i) const { return selector->Variants[static_cast<size_t>(i)].get(); }
    std::string Title() const { return panel->TitleLabel->text(); }

    HubMenuController* menu = nullptr;
    PlayerController* player = nullptr;
    TapInteractionInput* tap = nullptr;
    SettingsPanel* settings = nullptr;
    ObjectInfoPanel* panel = nullptr;
    VariantSelector* selector = nullptr;
};

TEST_F(InfoPanel, UnlockedVariantsGetButtonsAndAChoiceThenItsSecondPressClearsIt) {
    selector->Interact();
    // The same pointers are used through both presses, so the test relies on a press updating the
    // buttons and not rebuilding them.
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(IconOf(buttons[0]), "icon A");
    EXPECT_EQ(IconOf(buttons[1]), "icon C");
    EXPECT_TRUE(Marked(buttons[0]));
    EXPECT_FALSE(Marked(buttons[1]));
    EXPECT_EQ(Title(), "A");

    // Drops whatever opening may have logged, so the comparison at the end covers the two presses
    // alone.
    EventLog::Clear();
    buttons[1]->onClick.Invoke();
    EXPECT_FALSE(Variant(0)->activeSelf());
    EXPECT_TRUE(Variant(2)->activeSelf());
    EXPECT_EQ(Title(), "C");
    EXPECT_FALSE(Marked(buttons[0]));
    EXPECT_TRUE(Marked(buttons[1]));
    // The existing entry for the target is overwritten, A becoming C.
    EXPECT_EQ(UserDataStore::Data->Profile.Choices.Variants[0].Value, "C");

    // Pressing the marked button again is how a choice is cleared: no variant stays active and the
    // title falls back.
    buttons[1]->onClick.Invoke();
    EXPECT_FALSE(Variant(2)->activeSelf());
    EXPECT_EQ(selector->Current.get(), nullptr);
    EXPECT_EQ(Title(), ObjectInfoPanel::NoVariantTitle);
    EXPECT_FALSE(Marked(buttons[1]));
    const std::string opened = std::string(ObjectInfoPanel::OpenedItemPrefix) + "C";
    const std::string changed = std::string(VariantSelector::ChangedPrefix);
    // Each press sends a changed message and then an opened one. On the clearing press the changed
    // message has no name after its prefix, while the opened one still names C, the button that
    // was pressed.
    EXPECT_EQ(EventLog::Lines(), (std::vector<std::string>{changed + "C", opened, changed, opened}));
}

TEST_F(InfoPanel, OpeningClosesOtherPanelsAndBlocksInputUntilClosed) {
    settings->Open();
    // Makes sure that settings were really open, or the check that they get closed would prove
    // nothing.
    ASSERT_TRUE(settings->IsOpen());
    selector->Interact();
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(panel->IsOpen());
    // Opening blocks input in two places, the player's lock and the tap input; Close has to
    // release both.
    EXPECT_TRUE(player->InputLocked);
    EXPECT_FALSE(tap->InputEnabled());
    EXPECT_EQ(panel->Selector.get(), selector);

    panel->Close();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(player->InputLocked);
    EXPECT_TRUE(tap->InputEnabled());
    // Close also lets go of the selector, so the panel keeps no link to an object it no longer
    // shows.
    EXPECT_EQ(panel->Selector.get(), nullptr);
    EXPECT_EQ(Title(), ObjectInfoPanel::NoVariantTitle);
}

TEST_F(InfoPanel, EscapeClosesOnlyWhileOpen) {
    player->InputLocked = true; // someone else's lock
    // Escape with the panel closed must do nothing, or it would release a lock that the panel
    // didn't set.
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(player->InputLocked);

    selector->Interact();
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(panel->IsOpen());
    // InputLocked is a plain flag without a count: closing the panel clears it, although it was
    // already set before the panel opened.
    EXPECT_FALSE(player->InputLocked);
    EXPECT_TRUE(tap->InputEnabled());
}

TEST_F(InfoPanel, ReopeningRebuildsTheButtons) {
    selector->Interact();
    panel->Close();
    selector->Interact();
    Step(); // the old buttons go at the end of the frame
    // Two and not four: the buttons from the first opening must be gone and not stand beside the
    // new ones.
    EXPECT_EQ(Buttons().size(), 2u);
}

TEST_F(InfoPanel, TheSelectedViewShowsTheChoiceAndItsRemoveButtonClearsIt) {
    auto* view = engine::GameObject::Create("Selected")->AddComponent<SelectedVariantView>();
    view->Image = engine::GameObject::Create("Picture", view->transform())->AddComponent<engine::Image>();
    view->Label = engine::GameObject::Create("Name", view->transform())->AddComponent<engine::TextLabel>();
    view->RemoveButton = engine::GameObject::Create("Remove", view->transform())->AddComponent<engine::Button>();
    view->SetSprite = std::make_shared<engine::Sprite>("set");
    view->EmptySprite = std::make_shared<engine::Sprite>("empty");
    selector->Interact();

    // The view is handed the variant's object and no selector, yet its remove button must clear
    // the selector's Current as well as hide the variant.
    view->Show(Variant(0));
    EXPECT_EQ(view->Label->text(), "A");
    EXPECT_EQ(view->Image->sprite, view->SetSprite);
    EXPECT_TRUE(view->RemoveButton->gameObject()->activeSelf());
    view->Show(Variant(0)); // listeners are replaced, not added
    view->RemoveButton->onClick.Invoke();
    EXPECT_FALSE(Variant(0)->activeSelf());
    EXPECT_EQ(selector->Current.get(), nullptr);
    EXPECT_EQ(view->Label->text(), "");
    EXPECT_EQ(view->Image->sprite, view->EmptySprite);
    EXPECT_FALSE(view->RemoveButton->gameObject()->activeSelf());
    // The log was not cleared after Interact, so a single line covers the whole test. A listener
    // left over from the first Show could send a second one.
    EXPECT_EQ(EventLog::Lines().size(), 1u);
}

} // namespace
