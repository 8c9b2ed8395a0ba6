// The virtual device: records what it is given until the next frame takes it in.
#include "platform/input/InputDevice.h"

#include <string>

#include "platform/input/InputState.h"
#include "platform/log/Debug.h"

namespace engine {
namespace {

constexpr int MouseButtonCount = 7;

// SetKey uses the code to index a bitset with operator[], which does no range check, so codes
// outside 1 to KeyCodeCount - 1 have to be stopped here.
bool CheckKey(KeyCode key) {
    auto code = static_cast<int32_t>(key);
    if (code > 0 && code < KeyCodeCount) return true;
    Debug::LogWarning("InputDevice: key code " + std::to_string(code) + " is not a key; ignored");
    return false;
}

// Buttons are laid out as consecutive key codes from Mouse0, so button 2 becomes Mouse0 + 2 and
// goes through the same queue as the keyboard.
std::optional<KeyCode> MouseKey(int button) {
    if (button < 0 || button >= MouseButtonCount) {
        Debug::LogWarning("InputDevice: mouse button " + std::to_string(button) + " does not exist; ignored");
        return std::nullopt;
    }
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}

// Passes over a finger that is already ending, so an id can be reused before its end is shown:
// EndTouch(1) then BeginTouch(1) leaves two entries, the old one ending and a new one. The pointer
// is good only until the list changes.
Finger* FindFinger(InputState& s, int fingerId) {
    for (auto& f : s.fingers)
        if (f.fingerId == fingerId && !f.ending) return &f;
    return nullptr;
}

Finger* FingerOrWarn(InputState& s, int fingerId) {
    Finger* f = FindFinger(s, fingerId);
    if (!f) Debug::LogWarning("InputDevice: finger " + std::to_string(fingerId) + " is not down; ignored");
    return f;
}

} // namespace

void InputDevice::SetKey(KeyCode key, bool held) {
    if (!CheckKey(key)) return;
    InputState& s = TheInputState();
    auto code = static_cast<int32_t>(key);
    // Compared with the last request, not with what the frame shows: press, release, press between
    // two frames queues three changes, while a repeated press queues one.
    if (s.requested[code] == held) return;
    s.requested[code] = held;
    s.pending.push_back({code, held});
}

void InputDevice::PressKey(KeyCode key) { SetKey(key, true); }
void InputDevice::ReleaseKey(KeyCode key) { SetKey(key, false); }

// If the key is already held, the press is dropped as a repeat and just the release is queued.
void InputDevice::TapKey(KeyCode key) {
    SetKey(key, true);
    SetKey(key, false);
}

void InputDevice::TypeText(std::string_view utf8) { TheInputState().typed.append(utf8); }

void InputDevice::SetMousePosition(float x, float y) {
    InputState& s = TheInputState();
    s.deviceMouse = {x, y};
    s.mouseGiven = true;
    s.mousePositionSet = true;
}

void InputDevice::PressMouseButton(int button) {
    if (auto key = MouseKey(button)) {
        SetKey(*key, true);
        TheInputState().mouseGiven = true;
    }
}

void InputDevice::ReleaseMouseButton(int button) {
    if (auto key = MouseKey(button)) {
        SetKey(*key, false);
        TheInputState().mouseGiven = true;
    }
}

// Replaces instead of adding up: two calls with (0, 1) before a frame leave (0, 1).
void InputDevice::SetScroll(float dx, float dy) { TheInputState().scroll = {dx, dy}; }

void InputDevice::BeginTouch(int fingerId, float x, float y) {
    InputState& s = TheInputState();
    if (Finger* f = FindFinger(s, fingerId)) {
        // Already down: treat as a move rather than a second finger with the same id.
        f->position = {x, y};
        return;
    }
    Finger f;
    f.fingerId = fingerId;
    f.position = {x, y};
    s.fingers.push_back(f);
}

void InputDevice::MoveTouch(int fingerId, float x, float y) {
    if (Finger* f = FingerOrWarn(TheInputState(), fingerId)) f->position = {x, y};
}

void InputDevice::EndTouch(int fingerId) {
    // The entry stays in the list carrying its final phase. FindFinger no longer returns it, so
    // the first ending stands.
    if (Finger* f = FingerOrWarn(TheInputState(), fingerId)) f->ending = TouchPhase::Ended;
}

void InputDevice::CancelTouch(int fingerId) {
    if (Finger* f = FingerOrWarn(TheInputState(), fingerId)) f->ending = TouchPhase::Canceled;
}

void InputDevice::SetTouches(const std::vector<Touch>& touches) {
    InputState& s = TheInputState();
    // The old fingers vanish here without an Ended or Canceled phase.
    s.fingers.clear();
    for (const Touch& t : touches) {
        Finger f;
        f.fingerId = t.fingerId;
        f.position = t.position;
        f.exact = t;
        s.fingers.push_back(f);
    }
}

void InputDevice::SetAxis(std::string_view axisName, float value) {
    TheInputState().pendingOverrides.insert_or_assign(std::string(axisName), value);
}

void InputDevice::ClearAxis(std::string_view axisName) {
    // Stores an empty value instead of erasing the entry: erasing would cancel a pending SetAxis
    // but leave no sign that an override already in effect must go.
    TheInputState().pendingOverrides.insert_or_assign(std::string(axisName), std::nullopt);
}

void InputDevice::Reset() { ResetInputState(); }

} // namespace engine
