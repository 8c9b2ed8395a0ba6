// The draggable answer element.
#include "exercises/DraggableItem.h"

#include "platform/object/GameObject.h"
#include "platform/ui/PointerEventData.h"

namespace lh {

// Turns pointer callbacks on an item into the static events a screen listens to. A press carries
// the item itself, while a drag or release carries whatever item FindHoveredItem finds under the
// pointer, which may be another one or null.
void DraggableItem::Awake() {
    AnswerButton::Awake();
    Label = GetComponentInChildren<engine::Text>(true);
    effect_ = GetComponentInChildren<engine::ParticleSystem>(true);
}

void DraggableItem::RaisePressed() {
    if (Pressed.HasSubscribers()) Pressed.Raise(this);
}

DraggableItem* DraggableItem::FindHoveredItem(const engine::PointerEventData& eventData) {
    DraggableItem* found = nullptr;
    for (const auto& hovered : eventData.hovered) {
        engine::GameObject* go = hovered.get();
        if (!go) continue;
        // Later matches overwrite earlier ones, and objects without an item leave the result
        // alone: for item A, a panel, item B the result is B.
        if (auto* item = go->GetComponent<DraggableItem>()) found = item;
    }
    return found;
}

void DraggableItem::OnDragOver(const engine::PointerEventData& eventData) {
    DraggableItem* hovered = FindHoveredItem(eventData);
    if (DraggedOver.HasSubscribers()) DraggedOver.Raise(hovered);
}

void DraggableItem::OnRelease(const engine::PointerEventData& eventData) {
    DraggableItem* hovered = FindHoveredItem(eventData);
    if (Released.HasSubscribers()) Released.Raise(hovered);
}

void DraggableItem::OnPointerDown(engine::PointerEventData& eventData) {
    // The base handling runs first, so subscribers meet the item after it has reacted to the
    // press.
    AnswerButton::OnPointerDown(eventData);
    RaisePressed();
}

void DraggableItem::OnPointerUp(engine::PointerEventData& eventData) {
    AnswerButton::OnPointerUp(eventData);
    OnRelease(eventData);
}

void DraggableItem::OnDrag(engine::PointerEventData& eventData) { OnDragOver(eventData); }

} // namespace lh
