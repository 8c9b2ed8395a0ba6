/*
 * Stores items by live object identity in a fixed row of slots. One search serves two uses: given
 * an item it finds the slot holding it, given null it finds the first free slot, since a destroyed
 * object compares as null.
 */
#include "core/Inventory.h"

#include "platform/log/Debug.h"

#include <utility>

namespace lh {

namespace {
// What the engine's object equality compares: a destroyed object reads as none.
const engine::Object* Live(const engine::Object* item) { return engine::IsAlive(item) ? item : nullptr; }
} // namespace

InventorySlot* Inventory::SlotOf(const engine::Object* item) {
    for (InventorySlot& slot : Slots)
        if (Live(slot.Item.get()) == Live(item)) return &slot;
    return nullptr;
}

bool Inventory::Add(const std::shared_ptr<engine::Object>& item, int32_t count) {
    if (!engine::IsAlive(item.get())) {
        engine::Debug::LogWarning(NoItemLog);
        return false;
    }
    // The held slot is looked for first; otherwise a free slot earlier in the row would split one
    // item over two slots.
    if (InventorySlot* slot = SlotOf(item.get())) {
        slot->Count += count;
        return true;
    }
    if (InventorySlot* free = SlotOf(nullptr)) {
        free->Item = item;
        // Assigned, not added: a slot freed by its object's destruction still carries the old
        // count.
        free->Count = count;
        return true;
    }
    engine::Debug::LogWarning(InventoryFullWarning);
    return false;
}

bool Inventory::Remove(const std::shared_ptr<engine::Object>& item, int32_t count) {
    // Without the alive test, an empty item would match a free slot.
    InventorySlot* slot = engine::IsAlive(item.get()) ? SlotOf(item.get()) : nullptr;
    if (!slot || slot->Count < count) return false;
    if (slot->Count == count) slot->Item.reset();
    slot->Count -= count;
    return true;
}

int32_t Inventory::CountOf(const std::shared_ptr<engine::Object>& item) const {
    if (!engine::IsAlive(item.get())) return 0;
    for (const InventorySlot& slot : Slots)
        if (slot.Item == item) return slot.Count;
    return 0;
}

void Inventory::Swap(int32_t a, int32_t b) {
    const auto size = static_cast<int32_t>(Slots.size());
    if (a < 0 || b < 0 || a >= size || b >= size) {
        engine::Debug::LogWarning(SlotOutOfRangeLog);
        return;
    }
    std::swap(Slots[static_cast<size_t>(a)], Slots[static_cast<size_t>(b)]);
}

} // namespace lh
