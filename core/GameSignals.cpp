/*
 * Swaps in new signals, so later raises reach only listeners added afterwards.
 */
#include "core/GameSignals.h"

namespace lh {

void GameSignals::ResetSignals() {
    DataChanged = std::make_shared<GameSignal<>>();
    Message = std::make_shared<GameSignal<std::string>>();
}

} // namespace lh
