// The mouse cursor's lock mode and visibility; nothing is drawn headless, so these only hold state.
#pragma once

#include <cstdint>

namespace engine {

enum class CursorLockMode : int32_t { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);
    static bool visible();
    static void setVisible(bool visible);
    // Also run at every runtime reset.
    static void Reset(); // unlocked and visible, as at start-up
};

} // namespace engine
