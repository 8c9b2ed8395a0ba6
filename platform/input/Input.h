// What scripts read of the keyboard, mouse, touches and the input manager's axes. The values are fixed for the
// whole frame: `BeginFrame` takes what the virtual device (InputDevice) was given since the last frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAxis.h"
#include "platform/input/InputVector.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By engine key name ("space", "left ctrl", "a"); an unknown name logs an error once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();                    // any key or mouse button held
    static bool anyKeyDown();                // any key or mouse button pressed this frame
    static const std::string& inputString(); // text typed since the previous frame, UTF-8

    // 0 left, 1 right, 2 middle, up to 6; another index logs an error and reads false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static InputVector3 mousePosition(); // screen pixels, origin bottom left, z 0
    static InputVector2 mouseScrollDelta();

    static int32_t touchCount();
    static Touch GetTouch(int index); // an index out of range logs an error and gives a default touch
    // This frame's fingers; the next BeginFrame rewrites the list (copy it to keep it).
    static const std::vector<Touch>& touches();
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool simulate);

    // Input manager axes. An unknown name logs an error once per name and reads 0 / false.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static void ResetInputAxes(); // smoothed axes back to 0

    // Adds an axis or replaces the one of the same name; the defaults are there from the start and
    // come back at every runtime reset.
    static void DefineAxis(const InputAxis& axis);
    static std::vector<InputAxis> DefaultAxes();

    // Takes in what the device was given since the last frame. Runs once per frame number: further calls in
    // the same frame do nothing. Registered as an input-phase frame hook on first use, and also run by the
    // first read of a frame in case no frame loop called it.
    static void BeginFrame();
};

} // namespace engine
