// Holds the text of the puzzle's custom-text mode; while one exists the puzzle builds its board
// from the text. It does not keep itself across loads: the menu scene puts it under a kept root.
#pragma once

#include <string>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class PathGameSession : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PathGameSession> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::string Text;

    // The first live one registers; a later one destroys its own object.
    void Awake() override;
    // Leaves custom-text mode.
    void DestroySelf();
};

} // namespace lh
