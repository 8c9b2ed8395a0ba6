// A UI graphic that pops away with a sound when pressed, or when the pointer sweeps over it with the
// button held; once popped it takes no more input.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace lh {

class PopOnPress : public engine::MonoBehaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerEnterHandler {
public:
    static constexpr float PopScale = 1.2f;
    static constexpr float PopSeconds = 0.07f;
    static constexpr float VanishSeconds = 0.15f;

    engine::Ref<engine::Graphic> Graphic;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void Vanish();

private:
    void Pop();
};

} // namespace lh
