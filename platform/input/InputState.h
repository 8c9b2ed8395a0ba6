// State shared by Input (what this frame shows) and InputDevice (what was given since the last frame).
// Internal to the input facility.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputAxis.h"
#include "platform/input/InputVector.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

using KeySet = std::bitset<KeyCodeCount>;

struct KeyChange {
    int32_t code;
    bool held;
};

struct Finger {
    int32_t fingerId = 0;
    InputVector2 position;
    InputVector2 shownPosition; // where the last frame showed it
    bool shown = false;
    std::optional<TouchPhase> ending; // Ended or Canceled, shown in the next frame it is seen
    std::optional<Touch> exact;       // given by SetTouches: shown as is once
};

struct AxisState {
    InputAxis axis;
    float value = 0.f;
    float raw = 0.f;
};

struct InputState {
    // Given since the last frame.
    KeySet requested;               // every key as last set, pending changes included
    std::vector<KeyChange> pending; // changes not yet shown, oldest first
    std::string typed;
    InputVector2 deviceMouse;
    bool mouseGiven = false; // the real mouse was moved or clicked since the last frame
    bool mousePositionSet = false;
    InputVector2 scroll;
    std::vector<Finger> fingers;
    std::map<std::string, std::optional<float>, std::less<>> pendingOverrides; // nullopt: cleared

    // This frame.
    int32_t frame = 0;
    KeySet realHeld;
    KeySet held;
    KeySet previous;
    std::string inputString;
    InputVector2 mousePosition;
    InputVector2 mouseDelta;
    bool mouseSeen = false; // a previous position exists to take a delta from
    InputVector2 scrollDelta;
    std::vector<Touch> touches;
    bool touchHoldsMouse0 = false;
    bool simulateMouseWithTouches = true;
    std::vector<AxisState> axes;
    std::map<std::string, float, std::less<>> overrides;
    std::set<std::string, std::less<>> reportedNames;
};

// Also registers the frame hook on first use.
InputState& TheInputState();
void ResetInputState();

} // namespace engine
