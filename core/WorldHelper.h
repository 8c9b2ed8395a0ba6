// The altitude limits of a hub scene for flight: the climb and sink buttons switch off at them.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Button.h"

namespace lh {

class WorldHelper : public engine::MonoBehaviour {
public:
    static inline engine::Ref<WorldHelper> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    float MinHeight = 0.f;
    float MaxHeight = 0.f;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    // While flying: a button at its limit goes off and the climb or sink stops; back within the
    // limits it comes on again.
    void UpdateFlightButtons(engine::Button* up, engine::Button* down);
};

} // namespace lh
