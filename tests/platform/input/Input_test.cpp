// Keys, mouse and touches across frames.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/log/Debug.h"
#include "tests/platform/input/InputFrames.h"

using namespace engine;
using lh::test::StepInputFrame;

namespace {

using InputTest = lh::test::InputFixture;

// "D", "H", "U" for the three reads of key E in the current frame.
std::string KeyState(KeyCode key) {
    // Each read has a fixed place in the string, so one comparison checks the three together. A
    // press shows as "DH-", since a key is also held in the frame it goes down, and a release as
    // "--U".
    std::string out;
    out += Input::GetKeyDown(key) ? 'D' : '-';
    out += Input::GetKey(key) ? 'H' : '-';
    out += Input::GetKeyUp(key) ? 'U' : '-';
    return out;
}

// actions and expected run in step, one entry per frame, and must have the same length. An empty
// action string is a frame without new input.
struct KeyCase {
    const char* name;
    std::vector<std::string> actions; // per frame, given before it: p press, r release
    std::vector<std::string> expected;
};

// A frame shows at most one change of a key, and further changes wait for later frames. "prpr"
// therefore takes four frames to play out: down, up, down, up. Calls that do not change the key's
// state, such as a second press, take up no frame.
TEST_F(InputTest, KeySequencesShowEveryChangeForAFrameInOrder) {
    const std::vector<KeyCase> cases{
        {"press hold release", {"p", "", "r", ""}, {"DH-", "-H-", "--U", "---"}},
        {"press and release between two frames", {"pr", "", ""}, {"DH-", "--U", "---"}},
        {"release and press again while held", {"p", "rp", "", ""}, {"DH-", "--U", "DH-", "-H-"}},
        {"two taps between two frames", {"prpr", "", "", ""}, {"DH-", "--U", "DH-", "--U"}},
        {"repeated press is one press", {"pp", "p", "r"}, {"DH-", "-H-", "--U"}},
        {"release of a key not held", {"r", ""}, {"---", "---"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys still held or changes still waiting from the previous case would otherwise show in
        // this one.
        InputDevice::Reset();
        for (size_t frame = 0; frame < c.actions.size(); ++frame) {
            for (char a : c.actions[frame]) InputDevice::SetKey(KeyCode::E, a == 'p');
            StepInputFrame();
            EXPECT_EQ(KeyState(KeyCode::E), c.expected[frame]) << "frame " << frame;
        }
    }
}

TEST_F(InputTest, KeysAreIndependentAndHeldTogether) {
    InputDevice::PressKey(KeyCode::LeftControl);
    StepInputFrame();
    InputDevice::PressKey(KeyCode::RightBracket);
    StepInputFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightBracket));
    EXPECT_TRUE(Input::anyKey());
    // One newly pressed key is enough for anyKeyDown, even while another is merely held. It turns
    // false a frame later, while anyKey stays true.
    EXPECT_TRUE(Input::anyKeyDown());
    StepInputFrame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, WhatIsGivenDuringAFrameShowsInTheNextOne) {
    // This uses up the input phase of the current frame, so the press below has to wait for the
    // next one.
    StepInputFrame();
    InputDevice::PressKey(KeyCode::Space);
    Input::BeginFrame(); // already run this frame: no effect
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    StepInputFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // If the second call advanced the state, the key would already count as held and GetKeyDown
    // would be false.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "a second call in the same frame keeps the frame's state";
}

TEST_F(InputTest, ReadsCatchUpWhenNoFrameLoopRanTheInputPhase) {
    InputDevice::PressKey(KeyCode::Escape);
    // The clock enters a new frame but no hook runs, so the read itself has to bring the input
    // state up to date.
    Time::BeginFrame(0.1f, 100.0); // the input phase is not run
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A new frame is again noticed by the read alone: the press is over and the key is held.
    Time::BeginFrame(0.1f, 100.1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, KeysByEngineName) {
    LogCapture cap;
    InputDevice::PressKey(KeyCode::Space);
    InputDevice::PressKey(KeyCode::LeftControl);
    StepInputFrame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("left ctrl"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_FALSE(Input::GetKeyDown("no such key"));
    // Two reads of the unknown name give one error, even though they go through different methods.
    EXPECT_EQ(cap.Count(LogType::Error), 1);
    EXPECT_TRUE(cap.Contains("no such key"));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    InputDevice::TypeText("h");
    // The two bytes are one UTF-8 character. Texts given before the same frame are joined in
    // order, and the bytes come through unchanged.
    InputDevice::TypeText("\xC3\xA9!");
    StepInputFrame();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9!");
    StepInputFrame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, MouseButtonsAreKeysMouse0ToMouse6) {
    InputDevice::PressMouseButton(0);
    InputDevice::PressMouseButton(1);
    // Pressed and released before the frame, button 1 follows the same rule as a key: the press
    // shows now, the release one frame later.
    InputDevice::ReleaseMouseButton(1);
    StepInputFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKeyDown());
    StepInputFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse1));
    InputDevice::ReleaseMouseButton(0);
    StepInputFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // In the frame of the release the button is no longer held, so anyKey is already false.
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, InvalidMouseButtonLogsAndReadsFalse) {
    LogCapture cap;
    // Buttons run from 0 to 6. The bad press logs a warning, while each of the two bad reads below
    // logs an error and returns false.
    InputDevice::PressMouseButton(7);
    StepInputFrame();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_EQ(cap.Count(LogType::Error), 2);
    EXPECT_EQ(cap.Count(LogType::Warning), 1);
}

TEST_F(InputTest, MousePositionScrollAndDelta) {
    InputDevice::SetMousePosition(100, 50);
    InputDevice::SetScroll(0, 2);
    StepInputFrame();
    EXPECT_EQ(Input::mousePosition(), (InputVector3{100, 50, 0}));
    EXPECT_EQ(Input::mouseScrollDelta(), (InputVector2{0, 2}));
    // Measured from the origin, the jump to x = 100 would have read as 10.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f) << "no delta from the origin to the first position";
    // From (100, 50) to (130, 40) is a delta of 30 and -10, which the sensitivity of 0.1 turns
    // into 3 and -1.
    InputDevice::SetMousePosition(130, 40);
    StepInputFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (InputVector2{0, 0})) << "scroll is for one frame";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    // Without a new position the pointer stays where it is, and only the delta returns to zero.
    StepInputFrame();
    EXPECT_EQ(Input::mousePosition(), (InputVector3{130, 40, 0}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

// Phases and deltas of a finger driven by the helpers.
TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    // The finger id is 3 but GetTouch takes an index, so the touch is read at 0. A new touch has
    // no earlier position and starts with a zero delta.
    InputDevice::BeginTouch(3, 10, 10);
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{0, 0}));

    InputDevice::MoveTouch(3, 25, 10);
    StepInputFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{15, 0}));
    EXPECT_EQ(Input::GetTouch(0).position, (InputVector2{25, 10}));

    // A finger that is down but did not move stays in the list as Stationary.
    StepInputFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{0, 0}));

    // A move and an end before the same frame are reported together: the phase is Ended, and the
    // delta still carries the last 5 units from 25 to 30.
    InputDevice::MoveTouch(3, 30, 10);
    InputDevice::EndTouch(3);
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{5, 0}));

    // An ended touch is listed for one frame and then dropped.
    StepInputFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchBegunAndEndedBetweenFramesShowsBothPhases) {
    InputDevice::BeginTouch(0, 5, 5);
    // The end must not hide the beginning, so it is kept back for a frame and the touch is listed
    // twice, first as Began and then as Ended.
    InputDevice::EndTouch(0);
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    StepInputFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchDrivesTheMouse) {
    InputDevice::BeginTouch(1, 40, 60);
    // The second finger is listed as well but does not move the pointer while the first one is
    // there.
    InputDevice::BeginTouch(2, 400, 600);
    StepInputFrame();
    EXPECT_EQ(Input::mousePosition(), (InputVector3{40, 60, 0}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // Ten units of finger movement at the mouse sensitivity of 0.1 read as 1.
    InputDevice::MoveTouch(1, 50, 60);
    StepInputFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (InputVector3{50, 60, 0}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.f) << "the mouse delta is the finger's";

    // The ended finger is still first in the list for this frame, so it gives the button release
    // at its own position. Finger 2 takes over only in the next frame, which keeps the release and
    // the new press apart.
    InputDevice::EndTouch(1);
    StepInputFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (InputVector3{50, 60, 0}));

    // The remaining finger is now first; it is down, so it holds the button again.
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), (InputVector3{400, 600, 0}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    InputDevice::EndTouch(2);
    // The first step still lists the finger as Ended; the second one removes it.
    StepInputFrame();
    StepInputFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (InputVector3{400, 600, 0})) << "the pointer stays where the finger left";
}

TEST_F(InputTest, RealMouseInputWinsOverSimulatedMouse) {
    InputDevice::BeginTouch(1, 40, 60);
    // Mouse input in a frame switches the simulation off for that whole frame, so the finger does
    // not press the button either.
    InputDevice::SetMousePosition(7, 8);
    StepInputFrame();
    EXPECT_EQ(Input::mousePosition(), (InputVector3{7, 8, 0}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepInputFrame(); // no mouse input this time: the finger drives it
    EXPECT_EQ(Input::mousePosition(), (InputVector3{40, 60, 0}));
    // The press shows when the finger first drives the mouse, although the touch itself began a
    // frame earlier.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, NoSimulationWhenSwitchedOff) {
    // The setting outlives the test, which is why the fixture switches it back on in SetUp.
    Input::setSimulateMouseWithTouches(false);
    InputDevice::BeginTouch(1, 40, 60);
    StepInputFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), (InputVector3{0, 0, 0}));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SetTouchesShowsExactlyThenCarriesOn) {
    // Neither finger was known before, so the delta, phase and tap count below can only be the
    // given values and not something worked out from earlier positions.
    Touch a{.fingerId = 4,
            .position = {10, 20},
            .deltaPosition = {1, 2},
            .deltaTime = 0.1f,
            .phase = TouchPhase::Moved,
            .tapCount = 2};
    Touch b{.fingerId = 9, .position = {30, 40}, .deltaPosition = {}, .deltaTime = 0.f, .phase = TouchPhase::Ended};
    InputDevice::SetTouches({a, b});
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{1, 2}));
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    // Finger 9 was given as Ended and disappears. Finger 4 is still down and becomes Stationary,
    // with no further call needed.
    StepInputFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The delta is taken from the position given through SetTouches: 12 - 10 = 2.
    InputDevice::MoveTouch(4, 12, 20);
    StepInputFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (InputVector2{2, 0}));
}

TEST_F(InputTest, BadTouchCallsLogAndChangeNothing) {
    LogCapture cap;
    // No finger 5 is down, so the move and the end log a warning each. Reading a touch at an index
    // beyond the list logs an error and returns a touch with default values.
    InputDevice::MoveTouch(5, 1, 1);
    InputDevice::EndTouch(5);
    StepInputFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(cap.Count(LogType::Warning), 2);
    EXPECT_EQ(cap.Count(LogType::Error), 1);
}

TEST_F(InputTest, ResetReleasesEverythingAtOnce) {
    InputDevice::PressKey(KeyCode::A);
    InputDevice::BeginTouch(1, 5, 5);
    InputDevice::TypeText("x");
    StepInputFrame();
    InputDevice::Reset();
    // The reset shows without a new frame in between.
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    StepInputFrame();
    // A reset is no release: the key simply is not down any more, and the next frame must not
    // report it as going up.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::inputString(), "");
}

} // namespace
