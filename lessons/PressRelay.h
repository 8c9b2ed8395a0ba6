// Reports the pointer going down and up on a hold button, while the button is interactable: a
// button made non-interactable while held does not report its release.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"

namespace lh {

class PressRelay : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Action<> Pressed;
    engine::Action<> Released;
    engine::Ref<engine::Selectable> Selectable; // on the same object, taken in Awake

    void Awake() override { Selectable = GetComponent<engine::Selectable>(); }
    void OnPointerDown(engine::PointerEventData&) override {
        if (IsLive() && Pressed) Pressed();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        if (IsLive() && Released) Released();
    }

private:
    bool IsLive() const { return Selectable && Selectable->interactable(); }
};

} // namespace lh
