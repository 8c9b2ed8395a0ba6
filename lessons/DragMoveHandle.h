// A handle that drags its target in x and y with the pointer, keeping the target at z 0.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/ui/EventHandlers.h"

namespace lh {

class DragMoveHandle : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    engine::Ref<engine::Transform> Target;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::Vector2 pointerStart_{0.f, 0.f};
    engine::Vector2 targetStart_{0.f, 0.f};
};

} // namespace lh
