// One finger on the screen as the engine reports it for the current frame.
#pragma once

#include <cstdint>

#include "platform/input/InputVector.h"

namespace engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    InputVector2 position;      // screen pixels, origin bottom left
    InputVector2 deltaPosition; // since the previous frame
    float deltaTime = 0.f;      // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int32_t tapCount = 1;
};

} // namespace engine
