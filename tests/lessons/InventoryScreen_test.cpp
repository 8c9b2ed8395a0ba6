// The inventory screen: one hidden grid of slot views per category made at start, the chosen tab's
// views shown and redrawn after changes to its inventory only, and the tab toggles choosing tabs.
#include "core/OptionTabToggle.h"
#include "lessons/InventoryScreen.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Toggle.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace lh;

// Each test gets a screen assembled in code: a panel that is the screen object's first child, a
// content transform under it for the grid, and a prefab whose views carry just the icon, name and
// count parts the tests read.
class InventoryScreenTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("Inventory");
        panel = engine::GameObject::Create("Panel", go->transform());
        content = engine::GameObject::Create("Content", panel->transform())->transform();
        // Put there before the screen starts, so the first test can check that children already
        // under the content are removed.
        engine::GameObject::Create("Leftover", content);
        screen = go->AddComponent<InventoryScreen>();
        screen->Content = content;
        // The builder captures the fixture and reads the sprite when a view is made; the sprite is
        // a member with an initializer, so it exists before SetUp runs.
        screen->SlotViewPrefab = std::make_shared<engine::Prefab>("Slot", [this](engine::GameObject& root) {
            auto* view = root.AddComponent<InventorySlotView>();
            view->EmptySprite = empty;
            view->IconImage = engine::GameObject::CreateUI("Icon", root.transform())->AddComponent<engine::Image>();
            view->NameLabel = engine::GameObject::CreateUI("Name", root.transform())->AddComponent<engine::TextLabel>();
            view->CountLabel =
                engine::GameObject::CreateUI("Count", root.transform())->AddComponent<engine::TextLabel>();
        });
        // The content and the prefab have to be assigned before this step, because the views are
        // built at Start. After it the tests can index SlotViews.
        Step(); // Start
    }

    // Counts by each view's own active flag, so hiding the panel above them would not change the
    // result.
    int VisibleViews() const {
        int visible = 0;
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf()) ++visible;
        return visible;
    }
    // The index is a slot position from 0 to 11, as each category has 12 views.
    InventorySlotView* View(ItemCategory category, int index) { return screen->SlotViews[category][index].get(); }
    static bool Shows(const engine::Component* label) { return label->gameObject()->activeSelf(); }

    std::shared_ptr<engine::Sprite> empty = std::make_shared<engine::Sprite>("empty");
    engine::GameObject* panel = nullptr;
    engine::Transform* content = nullptr;
    InventoryScreen* screen = nullptr;
};

TEST_F(InventoryScreenTest, NothingShowsUntilATabIsChosenThenExactlyThatTabsTwelveViews) {
    ASSERT_EQ(InventoryScreen::Instance.get(), screen);
    // The child present at start is gone; every category has its 12 views, all hidden.
    EXPECT_EQ(content->childCount(), static_cast<int>(AllItemCategories.size()) * 12);
    EXPECT_EQ(content->Find("Leftover"), nullptr);
    EXPECT_EQ(VisibleViews(), 0);

    // The tab index is the category's numeric value: 2 selects Clothing, as the loop below
    // confirms.
    screen->SelectTab(2);
    EXPECT_EQ(VisibleViews(), 12);
    for (auto& view : screen->SlotViews[ItemCategory::Clothing]) EXPECT_TRUE(view->gameObject()->activeSelf());
    // Still 12 and not 24: choosing another tab hides the Clothing views as it shows its own.
    screen->SelectTab(0);
    EXPECT_EQ(VisibleViews(), 12);
    EXPECT_FALSE(View(ItemCategory::Clothing, 0)->gameObject()->activeSelf());
}

TEST_F(InventoryScreenTest, ASlotShowsItsItemsNameAndACountOnlyAboveOne) {
    auto scarf = std::make_shared<InventoryItem>("Scarf", ItemCategory::Clothing);
    scarf->Icon = std::make_shared<engine::Sprite>("scarf");
    screen->SelectTab(2);
    InventorySlotView* view = View(ItemCategory::Clothing, 0);
    // An empty slot shows the placeholder sprite and hides its name label.
    EXPECT_EQ(view->IconImage->sprite, empty);
    EXPECT_FALSE(Shows(view->NameLabel.get()));

    // The view pointer was taken before the add, so this also checks that the redraw updates the
    // existing view.
    ASSERT_TRUE(screen->AddItem(scarf, 1));
    EXPECT_EQ(view->IconImage->sprite, scarf->Icon);
    EXPECT_TRUE(Shows(view->NameLabel.get()));
    EXPECT_EQ(view->NameLabel->text(), "Scarf");
    EXPECT_FALSE(Shows(view->CountLabel.get()));

    // The second add stacks on the same slot, 1 + 2 = 3, and a count above one turns the count
    // label on.
    ASSERT_TRUE(screen->AddItem(scarf, 2));
    EXPECT_TRUE(Shows(view->CountLabel.get()));
    EXPECT_EQ(view->CountLabel->text(), "3");

    // Taking all three away empties the slot, which must go back to the placeholder with both
    // labels hidden.
    EXPECT_TRUE(screen->RemoveItem(scarf, 3));
    EXPECT_EQ(view->IconImage->sprite, empty);
    EXPECT_FALSE(Shows(view->NameLabel.get()));
    EXPECT_FALSE(Shows(view->CountLabel.get()));
}

TEST_F(InventoryScreenTest, AnItemOfAHiddenTabIsKeptButDrawnOnlyWhenItsTabIsShown) {
    auto bread = std::make_shared<InventoryItem>("Bread", ItemCategory::Food);
    screen->SelectTab(2);
    // The item's own category picks the inventory, so bread goes to Food while Clothing is the
    // shown tab.
    ASSERT_TRUE(screen->AddItem(bread, 1));
    EXPECT_EQ(screen->Inventories[ItemCategory::Food]->CountOf(bread), 1);
    InventorySlotView* view = View(ItemCategory::Food, 0);
    EXPECT_FALSE(Shows(view->NameLabel.get()));

    // Through a tab toggle, as the screen's tabs are wired.
    auto* toggle = engine::GameObject::Create("FoodTab")->AddComponent<engine::Toggle>();
    // Starts the toggle off without raising its event, so that setIsOn(true) below is a real
    // change and reaches the listener.
    toggle->SetIsOnWithoutNotify(false);
    auto* tab = toggle->gameObject()->AddComponent<OptionTabToggle>();
    tab->TabIndex = static_cast<int32_t>(ItemCategory::Food);
    toggle->onValueChanged.AddListener(engine::Action<bool>(tab, &OptionTabToggle::OnToggleChanged));
    toggle->setIsOn(true);
    EXPECT_EQ(screen->CurrentTab, ItemCategory::Food);
    EXPECT_TRUE(Shows(view->NameLabel.get()));
    EXPECT_EQ(view->NameLabel->text(), "Bread");
    toggle->setIsOn(false); // switching off chooses nothing
    EXPECT_EQ(screen->CurrentTab, ItemCategory::Food);
}

TEST_F(InventoryScreenTest, SwappingTwoSlotsOfTheShownTabRedrawsBoth) {
    auto hat = std::make_shared<InventoryItem>("Hat", ItemCategory::Clothing);
    auto boots = std::make_shared<InventoryItem>("Boots", ItemCategory::Clothing);
    screen->SelectTab(2);
    screen->AddItem(hat, 1);
    // Written straight into the slot, past AddItem, so slot 5 is not redrawn until the swap.
    screen->Inventories[ItemCategory::Clothing]->Slots[5] = {boots, 2};
    // Afterwards slot 0 holds two boots, which show a count, and slot 5 holds one hat, which does
    // not.
    screen->SwapSlots(0, 5);
    EXPECT_EQ(View(ItemCategory::Clothing, 0)->NameLabel->text(), "Boots");
    EXPECT_EQ(View(ItemCategory::Clothing, 0)->CountLabel->text(), "2");
    EXPECT_EQ(View(ItemCategory::Clothing, 5)->NameLabel->text(), "Hat");
    EXPECT_FALSE(Shows(View(ItemCategory::Clothing, 5)->CountLabel.get()));
}

TEST_F(InventoryScreenTest, ToggleVisibleFlipsTheScreensFirstChildAndReportsIt) {
    bool visible = true;
    // The argument receives the new state. It starts as true, so reading false proves that the
    // call wrote it.
    screen->ToggleVisible(visible);
    EXPECT_FALSE(visible);
    EXPECT_FALSE(panel->activeSelf());
    screen->ToggleVisible();
    EXPECT_TRUE(panel->activeSelf());
}

} // namespace
