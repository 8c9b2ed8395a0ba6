/*
 * Keeps one inventory and one set of slot views per item category and draws the first into the
 * second. Start clears the content object and makes an empty tab for each category; SelectTab then
 * decides whose views are active. Adding, removing and swapping change the inventory first and
 * redraw only the current tab. A view holds no item data: it stores its tab and index and looks
 * its slot up through the screen's static instance on each refresh, so those two must be set
 * before a refresh can draw the right slot.
 */
#include "lessons/InventoryScreen.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

#include <string>
#include <utility>

namespace lh {

namespace {
void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}
} // namespace

// The pointer leads into the inventory's own vector, so use it at once: a change to Slots can
// invalidate it. Both ends of the index are checked, because views are counted by Capacity while
// Slots may hold fewer: with 3 slots, index 3 gives none.
const InventorySlot* InventorySlotView::Slot() const {
    InventoryScreen* screen = InventoryScreen::Instance.get();
    if (!screen) return nullptr;
    auto found = screen->Inventories.find(static_cast<ItemCategory>(Tab));
    if (found == screen->Inventories.end() || !found->second) return nullptr;
    const std::vector<InventorySlot>& slots = found->second->Slots;
    if (Index < 0 || static_cast<size_t>(Index) >= slots.size()) return nullptr;
    return &slots[static_cast<size_t>(Index)];
}

void InventorySlotView::Refresh() {
    if (const InventorySlot* slot = Slot()) Bind(*slot);
}

void InventorySlotView::Bind(const InventorySlot& slot) {
    engine::Image* icon = IconImage.get();
    if (slot.IsEmpty()) {
        if (icon) icon->sprite = EmptySprite;
        SetObjectActive(NameLabel.get(), false);
        SetObjectActive(CountLabel.get(), false);
        return;
    }
    auto* item = dynamic_cast<const InventoryItem*>(slot.Item.get());
    if (icon) icon->sprite = item ? item->Icon : nullptr;
    if (engine::TextLabel* name = NameLabel.get()) {
        name->setText(slot.Item->name());
        name->gameObject()->SetActive(true);
    }
    // A count of 1 hides the label and leaves its text alone; a count of 2 writes "2" and shows
    // it. Views are bound again and again, so the active flag is set both ways.
    if (engine::TextLabel* count = CountLabel.get()) {
        if (slot.Count > 1) count->setText(std::to_string(slot.Count));
        count->gameObject()->SetActive(slot.Count > 1);
    }
}

void InventoryScreen::Start() {
    Instance = this;
    if (engine::Transform* content = Content.get()) {
        // Every child present now; the destruction waits for the frame's end.
        for (int i = 0; i < content->childCount(); ++i) engine::Object::Destroy(content->GetChild(i)->gameObject());
    }
    // No inventory is passed, so each category gets a new one of its own. The new views join
    // Content after the loop above has marked the old children, so they are not destroyed with
    // them.
    for (ItemCategory category : AllItemCategories) CreateTab(category, nullptr);
}

void InventoryScreen::OnDestroy() {
    // A newer screen may have taken the static reference in its Start; only the current holder
    // clears it.
    if (Instance.get() == this) Instance = nullptr;
}

void InventoryScreen::CreateTab(ItemCategory category, std::shared_ptr<Inventory> inventory) {
    if (!inventory) inventory = std::make_shared<Inventory>();
    Inventories[category] = inventory;
    std::vector<engine::Ref<InventorySlotView>>& views = SlotViews[category] = {};
    for (int32_t i = 0; i < inventory->Capacity; ++i) {
        engine::GameObject* clone = engine::Instantiate(SlotViewPrefab, Content.get());
        auto* view = clone ? clone->GetComponent<InventorySlotView>() : nullptr;
        // A clone without a view is skipped and leaves no entry, so a position in the vector can
        // differ from the slot number; go by the view's Index.
        if (!view) continue;
        if (static_cast<size_t>(i) < inventory->Slots.size()) view->Bind(inventory->Slots[static_cast<size_t>(i)]);
        view->Index = i;
        view->Tab = static_cast<int32_t>(category);
        clone->SetActive(false);
        views.emplace_back(view);
    }
}

Inventory* InventoryScreen::InventoryOf(const std::shared_ptr<InventoryItem>& item) {
    auto found = item ? Inventories.find(item->Category) : Inventories.end();
    if (found == Inventories.end() || !found->second) {
        engine::Debug::LogWarning(UnknownCategoryLog);
        return nullptr;
    }
    return found->second.get();
}

bool InventoryScreen::AddItem(const std::shared_ptr<InventoryItem>& item, int32_t count) {
    Inventory* inventory = InventoryOf(item);
    if (!inventory) return false;
    const bool added = inventory->Add(item, count);
    // The item is not null here, since InventoryOf gives none for an empty one. The redraw does
    // not depend on what Add returned.
    if (item->Category == CurrentTab) Refresh();
    return added;
}

bool InventoryScreen::RemoveItem(const std::shared_ptr<InventoryItem>& item, int32_t count) {
    Inventory* inventory = InventoryOf(item);
    if (!inventory) return false;
    const bool removed = inventory->Remove(item, count);
    if (item->Category == CurrentTab) Refresh();
    return removed;
}

void InventoryScreen::SwapSlots(int32_t a, int32_t b) {
    auto found = Inventories.find(CurrentTab);
    if (found == Inventories.end() || !found->second) return;
    found->second->Swap(a, b);
    Refresh();
}

void InventoryScreen::SelectTab(int32_t category) {
    // Hide first, while CurrentTab still names the old tab. The closing Refresh is needed because
    // changes to a tab that is not current are not drawn.
    ShowTab(CurrentTab, false);
    CurrentTab = static_cast<ItemCategory>(category);
    ShowTab(CurrentTab, true);
    Refresh();
}

void InventoryScreen::ShowTab(ItemCategory category, bool visible) {
    auto found = SlotViews.find(category);
    if (found == SlotViews.end()) return;
    for (const engine::Ref<InventorySlotView>& view : found->second)
        if (InventorySlotView* v = view.get()) v->gameObject()->SetActive(visible);
}

void InventoryScreen::Refresh() {
    auto found = SlotViews.find(CurrentTab);
    if (found == SlotViews.end()) return;
    for (const engine::Ref<InventorySlotView>& view : found->second)
        if (InventorySlotView* v = view.get()) v->Refresh();
}

void InventoryScreen::ToggleVisible() {
    bool visible = false;
    ToggleVisible(visible);
}

// Switches the first child and leaves this object's own active flag alone. The argument is output
// only: its incoming value is not read, and without children it becomes false.
void InventoryScreen::ToggleVisible(bool& visible) {
    engine::Transform* own = transform();
    if (own->childCount() == 0) {
        visible = false;
        return;
    }
    engine::GameObject* first = own->GetChild(0)->gameObject();
    visible = !first->activeSelf();
    first->SetActive(visible);
}

} // namespace lh
