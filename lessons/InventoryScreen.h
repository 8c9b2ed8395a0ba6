// The learner's belongings as a grid of slot views, one inventory and one tab per item category:
// all views are made once at start and hidden; the chosen tab's views are shown and redrawn after
// every change to that tab's inventory.
#pragma once

#include "core/Inventory.h"
#include "lessons/InventoryItem.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class InventorySlotView : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Sprite> EmptySprite;
    engine::Ref<engine::TextLabel> CountLabel;
    engine::Ref<engine::TextLabel> NameLabel;
    engine::Ref<engine::Image> IconImage;
    int32_t Tab = 0;
    int32_t Index = 0;

    void Bind(const InventorySlot& slot);
    void Refresh();
    // Slot `Index` of the inventory of `Tab` on the screen's instance; none when there is none.
    const InventorySlot* Slot() const;
};

class InventoryScreen : public engine::MonoBehaviour {
public:
    static constexpr std::string_view UnknownCategoryLog = "InventoryScreen: the item's category has no inventory.";

    static inline engine::Ref<InventoryScreen> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Transform> Content;
    // Its root carries an InventorySlotView; cloned once per slot.
    std::shared_ptr<engine::Prefab> SlotViewPrefab;
    std::map<ItemCategory, std::shared_ptr<Inventory>> Inventories;
    std::map<ItemCategory, std::vector<engine::Ref<InventorySlotView>>> SlotViews;
    ItemCategory CurrentTab = static_cast<ItemCategory>(0);

    void Start() override;
    void OnDestroy() override;

    // A second tab of a category replaces its inventory and views; the old views stay hidden.
    void CreateTab(ItemCategory category, std::shared_ptr<Inventory> inventory);
    // The inventory's result; an empty item or a category without an inventory is refused (logged).
    bool AddItem(const std::shared_ptr<InventoryItem>& item, int32_t count);
    bool RemoveItem(const std::shared_ptr<InventoryItem>& item, int32_t count);
    // Within the shown tab.
    void SwapSlots(int32_t a, int32_t b);
    void SelectTab(int32_t category);
    void Refresh();
    void ShowTab(ItemCategory category, bool visible);
    void ToggleVisible();
    void ToggleVisible(bool& visible);

private:
    Inventory* InventoryOf(const std::shared_ptr<InventoryItem>& item);
};

} // namespace lh
