// The stand-alone tracing puzzle's controller. Here only what the star timer reads of it: the
// figure being traced and the holder of the level title.
#pragma once

#include "minigames/tracing/TraceGroup.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class PathGameController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PathGameController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // Set in the scene: its first child with the title tag holds the level title.
    engine::Ref<engine::Component> titleHolder;
    engine::Ref<TraceGroup> currentGroup;

    // Set when empty: the first controller to wake registers.
    void Awake() override {
        if (!Instance) Instance = this;
    }
};

} // namespace lh
