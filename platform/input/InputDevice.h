// The virtual keyboard, mouse and touch screen that tests and the headless player drive. What is set here
// shows in Input from the next frame on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

// Every change of a key or button is seen for at least one frame, in the order given: a press and a release
// between two frames read as down (and held) in the next frame and as up in the one after.
class InputDevice {
public:
    // A code that is not a key, or a mouse button past 6, logs a warning and is ignored.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void SetKey(KeyCode key, bool held);
    static void TapKey(KeyCode key); // press and release
    static void TypeText(std::string_view utf8);

    // Real mouse input given here takes precedence over touches simulating the mouse in that frame.
    static void SetMousePosition(float x, float y);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetScroll(float dx, float dy); // for the next frame only

    // Fingers: Began when first seen, Moved or Stationary while down, Ended or Canceled once, then gone.
    // A finger already down moves instead. Moving, ending or cancelling one that is not down logs
    // a warning and is ignored.
    static void BeginTouch(int fingerId, float x, float y);
    static void MoveTouch(int fingerId, float x, float y);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    // Replaces every finger; the next frame shows these touches exactly as given, later frames carry on
    // from them (Ended and Canceled ones are gone, the rest Stationary until moved).
    static void SetTouches(const std::vector<Touch>& touches);

    // An on-screen stick and the like: GetAxis and GetAxisRaw read this value as is until cleared.
    static void SetAxis(std::string_view axisName, float value);
    static void ClearAxis(std::string_view axisName);

    // Releases everything at once, without up events, and forgets the axes' state: a fresh device.
    // A runtime reset does this too, and restores the default axes.
    static void Reset();
};

} // namespace engine
