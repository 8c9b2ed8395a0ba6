// What an inventory slot holds: an item asset with its icon and the category (the screen's tab) it
// belongs to; its asset name is the name shown.
#pragma once

#include "platform/object/Resources.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace lh {

// Every value is one tab of the inventory screen.
enum class ItemCategory : int32_t {
    Tools = 0,
    Food = 1,
    Clothing = 2,
    Keepsakes = 3,
};

inline constexpr std::array<ItemCategory, 4> AllItemCategories{ItemCategory::Tools, ItemCategory::Food,
                                                               ItemCategory::Clothing, ItemCategory::Keepsakes};

class InventoryItem : public engine::ScriptableObject {
public:
    explicit InventoryItem(std::string name = "InventoryItem", ItemCategory category = ItemCategory::Tools)
        : engine::ScriptableObject(std::move(name)), Category(category) {}

    std::shared_ptr<engine::Sprite> Icon;
    ItemCategory Category = ItemCategory::Tools;
};

} // namespace lh
