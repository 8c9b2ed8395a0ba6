// A fixed row of item slots, each holding one kind of item and its count; not saved.
#pragma once

#include "platform/object/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

struct InventorySlot {
    // Empty or destroyed: a free slot (a destroyed object equals an empty reference).
    std::shared_ptr<engine::Object> Item;
    int32_t Count = 0;

    bool IsEmpty() const { return !engine::IsAlive(Item.get()); }
};

class Inventory {
public:
    static constexpr std::string_view InventoryFullWarning = "The inventory is full; the item was not added.";
    static constexpr std::string_view NoItemLog = "Inventory: an empty item cannot be added.";
    static constexpr std::string_view SlotOutOfRangeLog = "Inventory: a slot index lies outside the inventory.";

    int32_t Capacity = 12;
    std::vector<InventorySlot> Slots;

    Inventory() : Slots(static_cast<size_t>(Capacity)) {}

    // More of a held item goes to its slot, a new one to the first free slot; any count is taken
    // as it is, zero and negative ones too. False (with a warning) when every slot holds another item
    // or the item is empty.
    bool Add(const std::shared_ptr<engine::Object>& item, int32_t count);
    // All or nothing: false when the item is not held or fewer than `count` are.
    bool Remove(const std::shared_ptr<engine::Object>& item, int32_t count);
    int32_t CountOf(const std::shared_ptr<engine::Object>& item) const;
    // An index outside the slots changes nothing (logged).
    void Swap(int32_t a, int32_t b);

private:
    InventorySlot* SlotOf(const engine::Object* item);
};

} // namespace lh
