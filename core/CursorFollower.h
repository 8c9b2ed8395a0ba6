// The on-screen stick of mobile players. Here so far: its instance, the mobile-platform test and
// the output the hub player reads; the knob that drives it comes with the rest of it.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class CursorFollower : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CursorFollower> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // x: the knob's offset over the radius (-1..1); y: the sign of its vertical offset; 0 when released.
    engine::Vector2 Output{};

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsMobilePlatform() const { return engine::Application::isMobilePlatform(); }
};

} // namespace lh
