// The tracing board that the path-board exercise screens derive from. Here only what the shapes
// and the level builder read of it: the board in play and the level builder of its level.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class LevelBuilder;

class PathGameVariantController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PathGameVariantController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // The built level's board; none when the level has no board.
    engine::Ref<LevelBuilder> levelBuilder;

    // The first board to wake registers.
    void Awake() override {
        if (!Instance) Instance = this;
    }
};

} // namespace lh
