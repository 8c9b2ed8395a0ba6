// One entry of the input manager: a named axis driven by keys or by the mouse, with its smoothing.
#pragma once

#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {

enum class InputAxisSource { Keys, MouseX, MouseY, MouseWheel };

struct InputAxis {
    std::string name;
    InputAxisSource source = InputAxisSource::Keys;
    std::vector<KeyCode> negative; // keys that push toward -1
    std::vector<KeyCode> positive; // keys that push toward +1; they are also the axis's button
    float gravity = 3.f;           // units per second back to 0 with no key held
    float sensitivity = 3.f;       // units per second toward the target; the scale for mouse axes
    float dead = 0.001f;           // smaller magnitudes read as 0
    bool snap = true;              // an opposite key jumps to 0 before moving
};

} // namespace engine
