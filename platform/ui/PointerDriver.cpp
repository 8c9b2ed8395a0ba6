// The virtual pointer on the virtual mouse.
#include "platform/ui/PointerDriver.h"

#include <algorithm>

#include "platform/input/InputDevice.h"
#include "platform/runtime/Runtime.h"

namespace engine {

namespace {
// One position shared by all callers, starting at (0, 0). It holds what MoveTo last set and is not
// read back from the input device.
Vector2& Where() {
    static Vector2 where(0, 0);
    return where;
}
} // namespace

void PointerDriver::MoveTo(const Vector2& screenPosition) {
    Where() = screenPosition;
    InputDevice::SetMousePosition(screenPosition.x, screenPosition.y);
}

void PointerDriver::Press(int button) { InputDevice::PressMouseButton(button); }
void PointerDriver::Release(int button) { InputDevice::ReleaseMouseButton(button); }
Vector2 PointerDriver::position() { return Where(); }

void PointerDriver::Hover(const Vector2& screenPosition, float frameDelta) {
    MoveTo(screenPosition);
    Runtime::Step(frameDelta);
}

void PointerDriver::Click(const Vector2& screenPosition, int button, float frameDelta) {
    MoveTo(screenPosition);
    Press(button);
    // The press gets a frame of its own, so the frame loop sees the button down before the release
    // arrives.
    Runtime::Step(frameDelta);
    Release(button);
    Runtime::Step(frameDelta);
}

void PointerDriver::Drag(const Vector2& from, const Vector2& to, int steps, float frameDelta) {
    // Zero or negative steps would skip the move and leave the pointer at the start for the
    // release.
    steps = std::max(steps, 1);
    MoveTo(from);
    Press(0);
    Runtime::Step(frameDelta);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the pointer stands at 0.2, 0.4 and so on up to 1, so it reaches the target
        // a frame before the release. The whole drag takes steps + 2 frames, here 7.
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Runtime::Step(frameDelta);
    }
    Release(0);
    Runtime::Step(frameDelta);
}

} // namespace engine
