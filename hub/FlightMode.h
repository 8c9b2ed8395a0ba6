// The avatar's flight mode switch. Here so far: the live instance and whether flight is on; the
// flight controls and the avatar's body come with the rest of it.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class FlightMode : public engine::MonoBehaviour {
public:
    bool Active = false;

    static inline engine::Ref<FlightMode> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }
};

} // namespace lh
