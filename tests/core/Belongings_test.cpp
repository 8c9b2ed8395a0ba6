// The learner's belongings: the inventory's slots, the companion roster in the user record and the
// progress flags that game messages add and remove.
#include "core/CompanionRoster.h"
#include "core/GameSignals.h"
#include "core/Inventory.h"
#include "core/ProgressFlags.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Resources.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lh;

using Item = std::shared_ptr<engine::Object>;

// Checks how items, companions and flags are stored, and which signals their changes send.
// Inventory works on its own slots, while CompanionRoster and ProgressFlags keep their data in the
// shared user record, which the fixture creates anew for each test. Flags change only through
// messages on the shared signal, so the flag test has to step a frame first for the component to
// subscribe. Items are plain named objects held by shared pointers, and destroying one empties its
// slot even while such a pointer still exists.
Item MakeItem(const std::string& name) { return std::make_shared<engine::ScriptableObject>(name); }

class Belongings : public lh::test::EngineTest {
protected:
    // The signals are shared between tests, so listeners left by an earlier one are dropped before
    // the new record is set.
    void SetUp() override {
        EngineTest::SetUp();
        GameSignals::ResetSignals();
        UserDataStore::Data = std::make_shared<UserData>();
    }
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }
    // Refers into the current record, so the result must not be kept across a reset of Data.
    std::vector<std::string>& Flags() { return UserDataStore::Data->Profile.Flags; }
};

// Slot 5 starts with 4 apples in each case. Adding 3 gives 7, removing 4 empties the slot,
// removing 5 is refused and leaves all 4, and removing 1 leaves 3.
TEST_F(Belongings, TheInventoryFillsHeldSlotsFirstThenFreeOnesAndRemovesAllOrNothing) {
    const Item apple = MakeItem("apple");
    struct Case {
        const char* what;
        int removeCount; // -1: add 3 more instead
        bool result;
        int count5;
        bool slot5Empty;
    };
    for (const Case& c : {Case{"3 more", -1, true, 7, false}, Case{"exactly held", 4, true, 0, true},
                          Case{"more than held", 5, false, 4, false}, Case{"a part", 1, true, 3, false}}) {
        Inventory inventory;
        ASSERT_EQ(inventory.Slots.size(), 12u);
        // The held slot lies behind a free one on purpose: an Add that took the first free slot
        // would fill slot 0 and fail the check below.
        inventory.Slots[5] = {apple, 4}; // slot 0 stays free
        const bool result = c.removeCount < 0 ? inventory.Add(apple, 3) : inventory.Remove(apple, c.removeCount);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(inventory.Slots[5].Count, c.count5) << c.what;
        EXPECT_EQ(inventory.Slots[5].IsEmpty(), c.slot5Empty) << c.what;
        EXPECT_TRUE(inventory.Slots[0].IsEmpty()) << c.what;
        EXPECT_EQ(inventory.CountOf(apple), c.slot5Empty ? 0 : c.count5) << c.what;
    }
}

TEST_F(Belongings, AFullInventoryRefusesANewItemWithAWarningButTakesMoreOfAHeldOne) {
    Inventory inventory;
    std::vector<Item> items;
    // Twelve different items take the twelve slots in order, so item 7 ends up in slot 7.
    for (int i = 0; i < 12; ++i) {
        items.push_back(MakeItem("item" + std::to_string(i)));
        ASSERT_TRUE(inventory.Add(items.back(), 1));
    }
    EXPECT_FALSE(inventory.Add(MakeItem("thirteenth"), 1));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, Inventory::InventoryFullWarning));
    EXPECT_TRUE(inventory.Add(items[7], 2));
    // One from the loop plus two more.
    EXPECT_EQ(inventory.Slots[7].Count, 3);
    // Zero and negative counts are taken as they are.
    EXPECT_TRUE(inventory.Add(items[7], -5));
    // 3 - 5 = -2: the count may drop below zero, and the slot still belongs to the item.
    EXPECT_EQ(inventory.CountOf(items[7]), -2);
}

TEST_F(Belongings, SwapExchangesTwoSlotsAndADestroyedItemFreesItsSlot) {
    Inventory inventory;
    const Item a = MakeItem("a"), b = MakeItem("b");
    inventory.Add(a, 1);
    inventory.Add(b, 2);
    inventory.Swap(0, 5);
    EXPECT_TRUE(inventory.Slots[0].IsEmpty());
    EXPECT_EQ(inventory.Slots[5].Item, a);
    // Slots run from 0 to 11, so 12 is the first index outside.
    inventory.Swap(0, 12); // outside: nothing moves
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, Inventory::SlotOutOfRangeLog));
    EXPECT_EQ(inventory.Slots[1].Item, b);

    // The shared pointer b is still set afterwards; the slot counts as empty because the object
    // was destroyed, not because the pointer is null.
    engine::Object::DestroyImmediate(b.get());
    EXPECT_TRUE(inventory.Slots[1].IsEmpty());
    const Item c = MakeItem("c");
    EXPECT_TRUE(inventory.Add(c, 1));
    // Slots 0 and 1 are both free now, and the lower one is used.
    EXPECT_EQ(inventory.Slots[0].Item, c);
    EXPECT_FALSE(inventory.Add(b, 1)); // a destroyed item is no item
}

// Two unlocks and one selection make 3 changes. The repeated unlock counts too, as it really
// appends a second entry.
TEST_F(Belongings, TheRosterKeepsItsIdsInTheRecordAndRaisesDataChangedForEachChange) {
    int changes = 0;
    GameSignals::DataChanged->AddListener([&] { ++changes; });
    CompanionRoster roster;
    ASSERT_EQ(roster.Record(), &UserDataStore::Data->Profile.Companions);
    roster.Unlock("fox");
    roster.Unlock("fox"); // appended again
    EXPECT_EQ(roster.Record()->UnlockedIds,
              (std::vector<std::string>{std::string(CompanionRecord::DefaultCompanionId), "fox", "fox"}));
    EXPECT_FALSE(roster.IsUnlocked("owl"));
    roster.Select("owl");
    EXPECT_EQ(roster.Record()->SelectedId, "owl");
    // The selected id alone counts.
    EXPECT_TRUE(roster.IsUnlocked("owl"));
    EXPECT_EQ(changes, 3);

    UserDataStore::Data.reset();
    // The roster follows the current Data instead of keeping its own copy, so without a record it
    // changes nothing, raises nothing and only warns.
    roster.Unlock("cat");
    EXPECT_FALSE(roster.IsUnlocked("owl"));
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, CompanionRoster::NoRecordLog));
}

TEST_F(Belongings, FlagMessagesAddBySplittingAndRemoveEveryFlagTheMessageContains) {
    auto* flags = engine::GameObject::Create("Flags")->AddComponent<ProgressFlags>();
    int changed = 0;
    flags->Changed.Add(engine::Action<>([&] { ++changed; }));
    Step(); // Start subscribes
    ASSERT_EQ(ProgressFlags::Instance.get(), flags);
    const std::string add(ProgressFlags::AddFlagPrefix), remove(ProgressFlags::RemoveFlagsPrefix);

    GameSignals::Message->Raise(add + ":boat");
    // Only the part between the first and second colon becomes the flag, so this adds bridge and
    // drops extra.
    GameSignals::Message->Raise(add + ":bridge:extra");
    GameSignals::Message->Raise(add);           // no ':' : nothing
    GameSignals::Message->Raise(add + ":boat"); // no duplicate check
    EXPECT_EQ(Flags(), (std::vector<std::string>{"boat", "bridge", "boat"}));
    EXPECT_TRUE(flags->Has("bridge"));
    // Looking up a flag compares whole names, unlike the removal below.
    EXPECT_FALSE(flags->Has("bri"));

    // The removal asks whether the message contains the flag, not whether a listed name equals it.
    // So ridge goes because of bridge and oat because of boat, while tower occurs nowhere and
    // stays.
    Flags() = {"boat", "bridge", "ridge", "tower", "oat"};
    GameSignals::Message->Raise(remove + ":boat,bridge");
    // "ridge" and "oat" occur inside the message too.
    EXPECT_EQ(Flags(), (std::vector<std::string>{"tower"}));
    GameSignals::Message->Raise("tower"); // no prefix: nothing removed
    EXPECT_EQ(Flags(), (std::vector<std::string>{"tower"}));

    // Both handlers report every message they see; the remove handler skips an empty one.
    changed = 0;
    GameSignals::Message->Raise("anything");
    // One message without a known prefix still gives two reports, one from each handler.
    EXPECT_EQ(changed, 2);
    GameSignals::Message->Raise("");
    // The empty message adds a single report, from the add handler, taking 2 to 3.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(&flags->FlagsChanged(), &flags->Changed);

    engine::Object::DestroyImmediate(flags->gameObject());
    EXPECT_FALSE(ProgressFlags::Instance);
    // Destroying the object must remove both handlers, or later messages would reach a component
    // that no longer exists.
    EXPECT_EQ(GameSignals::Message->ListenerCount(), 0u);
}

} // namespace
