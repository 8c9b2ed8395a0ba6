// The ids of the per-object event bus; only equality matters.
#pragma once

#include <cstdint>

namespace lh {

enum class EventId : int32_t {
    None = 0,
    Pressed = 1,
    Released = 2,
    Opened = 3,
    Closed = 4,
    Entered = 5,
    Left = 6,
    Hit = 7,
    Finished = 8,
};

} // namespace lh
