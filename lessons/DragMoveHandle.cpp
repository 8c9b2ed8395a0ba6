/*
 * Moves the target by the pointer's whole offset since the drag began, not by steps, so rounding
 * does not pile up. OnBeginDrag has to record both starting points before OnDrag uses them.
 */
#include "lessons/DragMoveHandle.h"

#include "platform/ui/PointerEventData.h"

namespace lh {

void DragMoveHandle::OnBeginDrag(engine::PointerEventData& eventData) {
    pointerStart_ = eventData.position;
    if (Target) targetStart_ = {Target->position().x, Target->position().y};
}

void DragMoveHandle::OnDrag(engine::PointerEventData& eventData) {
    if (!Target) return;
    const float dx = eventData.position.x - pointerStart_.x;
    const float dy = eventData.position.y - pointerStart_.y;
    Target->setPosition(engine::Vector3(targetStart_.x + dx, targetStart_.y + dy, 0.f));
}

} // namespace lh
