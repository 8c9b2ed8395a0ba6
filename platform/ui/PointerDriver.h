// The virtual pointer that tests and the headless player drive: the input device's mouse, moved
// and pressed in screen pixels. The plain calls show from the next frame on; the gestures (Hover,
// Click, Drag) also step the frame loop, one frame per stage.
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

class PointerDriver {
public:
    static constexpr float DefaultFrame = 1.f / 60.f;

    static void MoveTo(const Vector2& screenPosition);
    static void Press(int button = 0);
    static void Release(int button = 0);
    static Vector2 position();

    // The gestures run Runtime::Step: never call them from inside a frame.
    // Moves there and runs a frame.
    static void Hover(const Vector2& screenPosition, float frameDelta = DefaultFrame);
    // Moves and presses in one frame, releases in the next.
    static void Click(const Vector2& screenPosition, int button = 0, float frameDelta = DefaultFrame);
    // Presses at `from` (one frame), moves to `to` in `steps` even frames (at least one), releases
    // there (one more frame).
    static void Drag(const Vector2& from, const Vector2& to, int steps = 5, float frameDelta = DefaultFrame);
};

} // namespace engine
