// The avatar panel's option items: previews by category, toggles kept in step with the record, and
// the body change with its order of steps.
#include "core/GameSignals.h"
#include "platform/object/UnityException.h"
#include "tests/hub/avatar/PhotoPanelFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

// Builds rows of option items in which an item's place among its siblings becomes its option
// number. A toggle switched on stores that number in the shared record, applies it to the avatar
// and raises DataChanged, while opening the panel or switching tabs carries the record back to the
// toggles. The tests listen to that signal to see what has already changed at each raise. Items
// take up their number and preview when they start, so each new row needs a Step before it is
// checked.
class OptionItems : public lh::test::PhotoPanelFixture {
protected:
    void SetUp() override {
        PhotoPanelFixture::SetUp();
        // The parts hang under the second tab, which is the one that ShowTab(1) brings up.
        auto* parts = engine::GameObject::Create("Parts", panel->Tabs.Tabs[1]->transform());
        panel->SecondPresetContainer = parts->transform();
        for (int i = 0; i < Parts; ++i) partItems.push_back(MakeItem(parts->transform(), 5, false));
        // Each body gets its own icons, so a part's sprite tells which body it was last drawn for.
        customizer->DefaultBodyIcons.Category5Icons = MakeIcons(Parts);
        customizer->OtherBodyIcons.Category5Icons = MakeIcons(Parts);
        // The counts differ on purpose: an outfit list of 6 items can only have been built for the
        // other body.
        customizer->DefaultBodyIcons.Category1Icons = MakeIcons(3);
        customizer->OtherBodyIcons.Category1Icons = MakeIcons(6);
    }

    AvatarOptionItem* MakeItem(engine::Transform* parent, int category, bool swatchSprite) {
        auto* go = engine::GameObject::Create("Item", parent);
        // Switched off silently, so that building an item does not count as a choice.
        go->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
        auto* item = go->AddComponent<AvatarOptionItem>();
        item->Category = category;
        item->Preview = go->AddComponent<engine::Image>();
        if (swatchSprite) item->Preview->sprite = std::make_shared<engine::Sprite>("swatch");
        return item;
    }

    // The child order in the preset container gives the body number: 0 is the default body and 1
    // the other.
    AvatarOptionItem* BodyItem(int option) {
        return panel->FirstPresetContainer->GetChild(option)->gameObject()->GetComponent<AvatarOptionItem>();
    }

    std::vector<AvatarOptionItem*> partItems;
};

TEST_F(OptionItems, PressingTheOtherBodyRunsItsStepsInOrder) {
    Record().Category5 = 2;
    Record().Category3 = 4;
    panel->Open();
    Step();
    // Checks the starting point first, since a preview already drawn for the other body would make
    // "redrawn" meaningless.
    ASSERT_EQ(partItems[1]->Preview->sprite, customizer->DefaultBodyIcons.Category5Icons[1]);
    ASSERT_TRUE(partItems[2]->Toggle->isOn());

    // What each DataChanged raise finds: body value, outfit list length, a part preview redrawn.
    std::vector<std::string> seen;
    GameSignals::DataChanged->AddListener([&] {
        const bool redrawn = partItems[1]->Preview->sprite == customizer->OtherBodyIcons.Category5Icons[1];
        seen.push_back(std::to_string(Record().Category0) + "/" + std::to_string(panel->OutfitList->Items.size()) +
                       "/" + std::to_string(Record().Category5) + (redrawn ? "/new" : "/old"));
    });
    // setIsOn notifies the listeners as a user's press would, so the whole chain has run by the
    // next line.
    BodyItem(1)->Toggle->setIsOn(true);

    // Seven raises come from the categories being reset and the eighth from the body itself. Body
    // value and outfit list have changed before the first raise, while the part previews are
    // redrawn only before the last.
    ASSERT_EQ(seen.size(), 8u);
    // Categories 1 to 7 go back to 0 in order: the part (5) with the fifth raise.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(seen[i], i + 1 < 5 ? "1/6/2/old" : "1/6/0/old") << i;
    EXPECT_EQ(seen[7], "1/6/0/new");
    EXPECT_EQ(Record().Category3, 0);
    EXPECT_EQ(Record().Category0, 1);
    // The second body now shows part 0, and -1 means that the first body shows none.
    EXPECT_EQ(ShownIndex(Second().PartObjects), 0);
    EXPECT_EQ(ShownIndex(First().PartObjects), -1);

    // The rebuilt items start once the old ones are gone: their numbers count from 0 again.
    Step();
    ASSERT_EQ(panel->OutfitList->transform()->childCount(), 6);
    EXPECT_EQ(panel->OutfitList->Items[1]->OptionIndex, 1);
    EXPECT_EQ(panel->OutfitList->Items[1]->Preview->sprite, customizer->OtherBodyIcons.Category1Icons[1]);
}

TEST_F(OptionItems, PressingTheSavedBodyOnlyStoresAndApplies) {
    panel->Open();
    Step();
    int raises = 0;
    GameSignals::DataChanged->AddListener([&raises] { ++raises; });
    // The same pointer afterwards proves that the outfit list was not rebuilt.
    auto* firstOutfit = panel->OutfitList->Items[0].get();
    // The handler is called directly, so it runs even if this toggle is already on.
    BodyItem(0)->OnToggleChanged(true);
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(panel->OutfitList->Items[0].get(), firstOutfit);
    // Switching off is not a choice: it neither stores the body nor raises the signal.
    BodyItem(1)->OnToggleChanged(false);
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(Record().Category0, 0);
}

TEST_F(OptionItems, SwatchCategoriesShowTheirColourAndStayUsableOnlyWithASprite) {
    customizer->Category3Colours[1] = engine::Color(1.f, 0.f, 0.f, 1.f);
    customizer->Category6Colours[1] = engine::Color(0.f, 1.f, 0.f, 1.f);
    customizer->Category7Colours[1] = engine::Color(0.f, 0.f, 1.f, 1.f);
    struct Case {
        int category;
        bool sprite;
        engine::Color colour;
    } cases[] = {{3, true, customizer->Category3Colours[1]},
                 {6, false, customizer->Category6Colours[1]},
                 {7, true, customizer->Category7Colours[1]}};
    std::vector<AvatarOptionItem*> items;
    for (const Case& c : cases) {
        auto* row = engine::GameObject::Create("Row");
        // This first item only takes place 0, so that the one under test becomes option 1 and
        // picks up the colours set above.
        MakeItem(row->transform(), c.category, c.sprite);
        items.push_back(MakeItem(row->transform(), c.category, c.sprite)); // option 1
    }
    Step();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].category);
        EXPECT_EQ(items[i]->OptionIndex, 1);
        // The colour is applied with or without a sprite; the sprite decides only whether the
        // image is enabled and the toggle usable.
        EXPECT_EQ(items[i]->Preview->color, cases[i].colour);
        EXPECT_EQ(items[i]->Preview->enabled(), cases[i].sprite);
        EXPECT_EQ(items[i]->Toggle->interactable(), cases[i].sprite);
    }
    // A sprite category past its previews goes dark and cannot be chosen.
    auto* row = engine::GameObject::Create("Faces");
    // These items do bring a sprite of their own, which does not save the third one.
    for (int i = 0; i < 3; ++i) MakeItem(row->transform(), 4, true);
    Step();
    auto* third = row->transform()->GetChild(2)->gameObject()->GetComponent<AvatarOptionItem>();
    EXPECT_FALSE(third->Preview->enabled());
    EXPECT_FALSE(third->Toggle->interactable());
}

TEST_F(OptionItems, AnItemOfCategoryEightRaises) {
    auto* item = MakeItem(engine::GameObject::Create("Row")->transform(), 0, true);
    item->Category = 8;
    try {
        // The message is checked as well as the type, so the exception is caught by hand.
        item->RefreshPreview();
        ADD_FAILURE() << "no exception";
    } catch (const engine::UnityException& e) {
        EXPECT_EQ(e.what(), std::string(AvatarCustomizer::InvalidAvatarCategoryMessage));
    }
}

TEST_F(OptionItems, ATabSwitchSwitchesOnTheSavedOptions) {
    panel->Open();
    Step();
    EXPECT_TRUE(partItems[0]->Toggle->isOn());
    Record().Category5 = 2;
    // Record and toggle are changed without any signal, so only the tab switch can bring them back
    // into step.
    partItems[0]->Toggle->SetIsOnWithoutNotify(false);
    panel->ShowTab(1);
    EXPECT_TRUE(partItems[2]->Toggle->isOn());
    EXPECT_FALSE(partItems[1]->Toggle->isOn());

    // A destroyed item no longer listens.
    const size_t listeners = panel->TabChanged.Count();
    engine::Object::Destroy(partItems[1]->gameObject());
    // Destruction takes effect with the frame, so the listener count is read after a step.
    Step();
    EXPECT_EQ(panel->TabChanged.Count(), listeners - 1);
}

} // namespace
