// The avatar's flight mode switch, and the trail particles that emit while the hub player is in
// the air (flying or not).
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class FlightMode : public engine::MonoBehaviour {
public:
    bool Active = false;

    static inline engine::Ref<FlightMode> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // Set at wake-up as well, so that the hub menu and the prompt find the switch before Start.
    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

private:
    engine::Action<> perFrame_;
};

} // namespace lh
