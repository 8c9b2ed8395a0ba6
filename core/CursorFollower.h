// The on-screen stick of mobile players: a knob dragged within a radius of its base, read by the
// hub player as a proportional turn and a forward sign. Hidden on other platforms.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/EventHandlers.h"

namespace lh {

class CursorFollower : public engine::MonoBehaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    static inline engine::Ref<CursorFollower> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Transform> Base;
    engine::Ref<engine::Component> Knob;
    float Radius = 80.f;
    bool Pressed = false;
    // x: the knob's offset over the radius (-1..1); y: the sign of its vertical offset; 0 when released.
    // Follows the knob each frame while one is set.
    engine::Vector2 Output{};

    void Awake() override;
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }
    void Update() override;

    void OnPointerDown(engine::PointerEventData&) override { Pressed = true; }
    void OnPointerUp(engine::PointerEventData&) override { Pressed = false; }

    static bool IsMobilePlatform() { return engine::Application::isMobilePlatform(); }
};

} // namespace lh
