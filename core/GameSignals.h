// The two signals every subsystem shares: DataChanged (no argument) and Message (string commands).
#pragma once

#include "core/GameSignal.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string>

namespace lh {

class GameSignals {
public:
    // Held by shared pointer so a reset leaves whoever kept the old signal with a dead one.
    static inline std::shared_ptr<GameSignal<>> DataChanged = std::make_shared<GameSignal<>>();
    static inline std::shared_ptr<GameSignal<std::string>> Message = std::make_shared<GameSignal<std::string>>();

    // New, empty signals: every listener of the old ones is dropped.
    static void ResetSignals();
    static inline engine::ResetWithRuntime runtimeReset_{ResetSignals};
};

} // namespace lh
