// A two-state display mode shared by every instance for the whole run: each state shows one set of
// objects, hides the other and places some transforms, and each instance raises the state's event.
#pragma once

#include <vector>

#include "platform/events/UnityEvent.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class SharedModeToggle : public engine::MonoBehaviour {
public:
    // One value for every instance, kept across scene loads.
    static inline bool IsOn = false;
    static inline engine::ResetWithRuntime isOnReset_{IsOn};

    std::vector<engine::Ref<engine::GameObject>> shownWhenOn;
    std::vector<engine::Ref<engine::GameObject>> shownWhenOff;
    // Moved to world x = 0 while on, back to the x they had at Start while off.
    std::vector<engine::Ref<engine::Transform>> movedTransforms;
    std::vector<float> rememberedX;
    engine::UnityEvent<> onEvent;
    engine::UnityEvent<> offEvent;
    engine::UnityEvent<> startEvent;

    void Start() override;
    // An instance already running changes only through its own Toggle or Apply.
    void Toggle();
    void RaiseModeEvent();
    void Apply();
    void ApplyPositions();
};

} // namespace lh
