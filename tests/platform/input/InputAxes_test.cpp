// The input manager's axes and buttons: smoothing, raw values, overrides and unknown names.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/log/Debug.h"
#include "tests/platform/input/InputFrames.h"

using namespace engine;
using lh::test::StepInputFrame;

namespace {

using InputAxes = lh::test::InputFixture;

// One row per frame. keys is the state held when the frame starts, not an event, so two equal rows
// in a row mean the key simply stays down.
struct AxisFrame {
    char keys;   // before the frame: 'r' right held, 'l' left held, 'b' both, '-' none
    float value; // GetAxis("Horizontal")
    float raw;   // GetAxisRaw("Horizontal")
};

// Both keys are set on every call, so a letter that does not name a key releases it. The positive
// side uses an arrow and the negative side a letter key, so both key pairs of the axis are
// exercised.
void HoldHorizontal(char keys) {
    InputDevice::SetKey(KeyCode::RightArrow, keys == 'r' || keys == 'b');
    InputDevice::SetKey(KeyCode::A, keys == 'l' || keys == 'b');
}

TEST_F(InputAxes, HorizontalEasesInFallsBackAndSnapsOnReversal) {
    // 0.1 s frames: sensitivity and gravity 3 move the value by 0.3 per frame.
    const std::vector<AxisFrame> frames{
        {'r', 0.3f, 1},   {'r', 0.6f, 1},  {'r', 0.9f, 1}, {'r', 1.f, 1},    {'r', 1.f, 1},
        {'-', 0.7f, 0},   {'-', 0.4f, 0},  {'r', 0.7f, 1}, {'l', -0.3f, -1}, // snap to 0, then one step
        {'l', -0.6f, -1}, {'b', -0.3f, 0}, {'-', 0.f, 0},  {'-', 0.f, 0},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        HoldHorizontal(frames[i].keys);
        StepInputFrame(0.1f);
        // The eased value is a sum of float steps and needs a tolerance; the raw value is exactly
        // -1, 0 or 1.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), frames[i].value, 1e-5f) << "frame " << i;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), frames[i].raw) << "frame " << i;
    }
}

TEST_F(InputAxes, SmoothingUsesUnscaledTime) {
    // A time scale of 0 makes scaled frame time zero, so easing driven by it would leave the axis
    // at 0 instead of 0.3.
    Time::setTimeScale(0.f);
    InputDevice::PressKey(KeyCode::W);
    StepInputFrame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);
    InputDevice::ReleaseKey(KeyCode::W);
    // W and DownArrow are opposite ends of the axis. Swapping them before one step snaps 0.3 to 0
    // and then moves to -0.3.
    InputDevice::PressKey(KeyCode::DownArrow);
    StepInputFrame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.3f, 1e-5f);
}

TEST_F(InputAxes, SmallValuesInTheDeadZoneReadZero) {
    InputDevice::PressKey(KeyCode::D);
    StepInputFrame(0.1f);
    InputDevice::ReleaseKey(KeyCode::D);
    StepInputFrame(0.0998f); // 0.3 - 0.2994 leaves 0.0006
    // Falling back alone would leave a small nonzero value, so an exact zero shows that the dead
    // zone was applied.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputAxes, MouseAxesAreDeltaTimesSensitivityWithoutSmoothing) {
    // The first position gives no delta, so one frame is spent on setting the starting point. From
    // there -20 and 5 units at sensitivity 0.1 read -2 and 0.5, and a scroll of -1 reads -0.1.
    InputDevice::SetMousePosition(0, 0);
    StepInputFrame();
    InputDevice::SetMousePosition(-20, 5);
    InputDevice::SetScroll(0, -1);
    StepInputFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -2.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.1f);
    // Without new input the movement and scroll of the last frame must not be reported again.
    StepInputFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
}

TEST_F(InputAxes, ButtonsFollowTheirKeysAsOneVirtualButton) {
    InputDevice::PressKey(KeyCode::LeftControl);
    StepInputFrame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 1.f) << "buttons are not eased in";
    // Left control and mouse button 0 both drive Fire1. A second key going down while the first is
    // held is no new press of the button, and letting go of one of them is no release.
    InputDevice::PressMouseButton(0);
    StepInputFrame();
    EXPECT_FALSE(Input::GetButtonDown("Fire1")) << "already held by the other key";
    InputDevice::ReleaseKey(KeyCode::LeftControl);
    StepInputFrame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    InputDevice::ReleaseMouseButton(0);
    StepInputFrame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));

    // A tap is pressed and released before the frame, yet the press shows in this frame and the
    // release in the next.
    InputDevice::TapKey(KeyCode::Space);
    InputDevice::TapKey(KeyCode::KeypadEnter);
    StepInputFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FALSE(Input::GetButton("Cancel"));
    StepInputFrame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputAxes, OverrideIsReadAsIsUntilCleared) {
    LogCapture cap;
    InputDevice::PressKey(KeyCode::RightArrow);
    InputDevice::SetAxis("Horizontal", -0.5f);
    // No axis called Stick is defined; the override alone makes the name readable without an
    // error.
    InputDevice::SetAxis("Stick", 0.25f);
    StepInputFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Stick"), 0.25f);
    EXPECT_EQ(cap.Count(LogType::Error), 0) << "an override needs no axis of that name";
    EXPECT_TRUE(Input::GetButton("Horizontal")) << "buttons still read the keys";

    InputDevice::ClearAxis("Horizontal");
    StepInputFrame();
    // The hidden value went to 0.3 during the overridden frame and to 0.6 in this one. Had easing
    // stopped under the override, this would read 0.3.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f) << "the keys kept easing underneath";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
}

TEST_F(InputAxes, UnknownNamesLogOncePerNameAndReadZero) {
    LogCapture cap;
    StepInputFrame();
    EXPECT_EQ(Input::GetAxis("Thrust"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Thrust"), 0.f);
    EXPECT_FALSE(Input::GetButtonDown("Thrust"));
    StepInputFrame();
    EXPECT_EQ(Input::GetAxis("Thrust"), 0.f);
    // Five reads through three different methods over two frames share one error, because the name
    // is remembered and not the call.
    EXPECT_EQ(cap.Count(LogType::Error), 1);
    EXPECT_TRUE(cap.Contains("Thrust"));
    EXPECT_FALSE(Input::GetButton("Brake"));
    EXPECT_EQ(cap.Count(LogType::Error), 2);
}

TEST_F(InputAxes, DefinedAxisReplacesOrAdds) {
    InputAxis strafe;
    strafe.name = "Strafe";
    strafe.negative = {KeyCode::Q};
    strafe.positive = {KeyCode::E};
    // At 10 per second a frame of 0.05 s moves the axis by 0.5.
    strafe.sensitivity = 10.f;
    Input::DefineAxis(strafe);
    // Defining an existing name replaces the whole axis, so Space no longer presses Jump. The
    // fixture defines the default axes again before each test, which undoes this for the next one.
    InputAxis jump;
    jump.name = "Jump";
    jump.positive = {KeyCode::J};
    Input::DefineAxis(jump);

    InputDevice::PressKey(KeyCode::E);
    InputDevice::PressKey(KeyCode::Space);
    StepInputFrame(0.05f);
    EXPECT_NEAR(Input::GetAxis("Strafe"), 0.5f, 1e-5f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    InputDevice::PressKey(KeyCode::J);
    StepInputFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST_F(InputAxes, ResetInputAxesZeroesTheEasedValues) {
    InputDevice::PressKey(KeyCode::D);
    StepInputFrame();
    StepInputFrame();
    // The value has reached 0.6 and must read 0 at once, without a new frame. D is still held, so
    // the next frame eases from 0 to 0.3 and not on to 0.9.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    StepInputFrame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
}

} // namespace
