// An answer element that is pressed and dragged across the others; press, drag-over and release
// go out through three static events to the one screen that owns the items at the time.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/events/Event.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Text.h"

#include <cstdint>

namespace engine {
class PointerEventData;
}

namespace lh {

class DraggableItem : public AnswerButton, public engine::IDragHandler {
public:
    int32_t Number = 0;
    engine::Ref<engine::Text> Label;

    // Each carries the item concerned, or null when the pointer is over no item.
    static inline engine::Event<DraggableItem*> Pressed;
    static inline engine::ResetWithRuntime pressedReset_{[] { Pressed.Clear(); }};
    static inline engine::Event<DraggableItem*> DraggedOver;
    static inline engine::ResetWithRuntime draggedOverReset_{[] { DraggedOver.Clear(); }};
    static inline engine::Event<DraggableItem*> Released;
    static inline engine::ResetWithRuntime releasedReset_{[] { Released.Clear(); }};

    void Awake() override;
    engine::ParticleSystem* Effect() const { return effect_.get(); }

    void RaisePressed();
    void OnDragOver(const engine::PointerEventData& eventData);
    void OnRelease(const engine::PointerEventData& eventData);
    // The last object of the hovered list that carries an item.
    static DraggableItem* FindHoveredItem(const engine::PointerEventData& eventData);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::Ref<engine::ParticleSystem> effect_;
};

} // namespace lh
