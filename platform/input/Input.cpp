// The frame's view of the input device and the input manager's axes.
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/InputState.h"
#include "platform/log/Debug.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {

// Before other input-phase hooks (web transfers and the like), so they already see this frame's input.
constexpr int InputHookOrder = -1000;
constexpr int MouseButtonCount = 7;

// Bare access to the one shared state, built on first use. TheInputState adds the default axes and
// the frame hook on top.
InputState& StateHolder() {
    static InputState state;
    return state;
}

void InitAxes(InputState& s) {
    s.axes.clear();
    for (auto& axis : Input::DefaultAxes()) s.axes.push_back(AxisState{std::move(axis)});
}

// Reads catch up with a frame that no frame loop took in.
InputState& Current() {
    InputState& s = TheInputState();
    // Whichever comes first in a frame, the hook or a read through here, does the frame's work;
    // BeginFrame stamps s.frame, so the other finds nothing to do.
    if (s.frame != Time::frameCount()) Input::BeginFrame();
    return s;
}

// Guards the use of a key as an index into the key sets; a value such as -1 cast to KeyCode is
// turned down.
bool ValidKey(KeyCode key) {
    auto code = static_cast<int32_t>(key);
    return code >= 0 && code < KeyCodeCount;
}

// `kind` keeps key names and axis names apart.
void ReportOnce(InputState& s, char kind, std::string_view name, std::string_view message) {
    // The prefix gives "aJump" for an axis and "kJump" for a key, so reporting one does not
    // silence the other. Later reads of the same name stay quiet instead of logging every frame.
    std::string entry = kind + std::string(name);
    if (s.reportedNames.contains(entry)) return;
    s.reportedNames.insert(std::move(entry));
    Debug::LogError(message);
}

const AxisState* FindAxis(InputState& s, std::string_view name) {
    // The pointer returned points into s.axes, so it must not be kept across DefineAxis, which may
    // grow the vector.
    for (const auto& a : s.axes)
        if (a.axis.name == name) return &a;
    return nullptr;
}

// The engine throws for an axis it does not know; reading 0 keeps the frame going.
const AxisState* AxisOrReport(InputState& s, std::string_view name) {
    const AxisState* a = FindAxis(s, name);
    if (!a)
        ReportOnce(s, 'a', name,
                   "Input axis '" + std::string(name) + "' is not defined in the input manager; it reads 0");
    return a;
}

std::optional<KeyCode> KeyOrReport(InputState& s, std::string_view name) {
    auto key = KeyCodeFromName(name);
    if (!key) ReportOnce(s, 'k', name, "Input key named '" + std::string(name) + "' is unknown; it reads false");
    return key;
}

std::optional<KeyCode> MouseKey(int button) {
    if (button < 0 || button >= MouseButtonCount) {
        Debug::LogError("Invalid mouse button index " + std::to_string(button));
        return std::nullopt;
    }
    // Relies on the mouse key codes being consecutive: button 2 becomes Mouse0 + 2.
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}

// An empty list gives false, so a key axis without negative keys never aims below 0.
bool AnyOf(const KeySet& set, const std::vector<KeyCode>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return ValidKey(k) && set[static_cast<size_t>(k)]; });
}

// One change per key per frame; later changes to the same key wait for later frames.
void ApplyKeyChanges(InputState& s) {
    KeySet changed;
    std::vector<KeyChange> waiting;
    for (const KeyChange& c : s.pending) {
        // Press, release and press of one key queued together are spread over three frames, in
        // that order. A tap shorter than a frame therefore still shows both its down and its up.
        if (changed[c.code]) {
            waiting.push_back(c);
            continue;
        }
        changed[c.code] = true;
        s.realHeld[c.code] = c.held;
    }
    s.pending = std::move(waiting);
}

void TakeTouches(InputState& s, float dt) {
    s.touches.clear();
    std::vector<Finger> kept;
    for (Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.deltaTime = dt;
        bool gone = false;
        if (f.exact) {
            // A touch given exactly is passed on as it stands for one frame, then used up; later
            // frames work out the phase from the finger again.
            t = *f.exact;
            f.exact.reset();
            gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        } else if (!f.shown) {
            // `ending` is not looked at yet, so a finger lifted before it was ever shown gives
            // Began now and its end phase on the next frame.
            t.phase = TouchPhase::Began;
        } else {
            // Measured from the position last shown, not last received: shown at x 100 and now at
            // 130 gives 30, however many moves came in between.
            t.deltaPosition = {f.position.x - f.shownPosition.x, f.position.y - f.shownPosition.y};
            if (f.ending) {
                t.phase = *f.ending;
                gone = true;
            } else {
                t.phase = f.position == f.shownPosition ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        f.shown = true;
        f.shownPosition = f.position;
        s.touches.push_back(t);
        // An ended touch is still listed for this frame; only its finger is dropped, so it is gone
        // from the next one.
        if (!gone) kept.push_back(f);
    }
    s.fingers = std::move(kept);
}

void TakeMouse(InputState& s) {
    // Reads this frame's touches, so TakeTouches must have run. Mouse input given for the frame
    // wins over the simulation.
    bool simulate = s.simulateMouseWithTouches && !s.mouseGiven && !s.touches.empty();
    if (simulate) {
        // The mouse is one pointer: it stays where the finger left it.
        const Touch& first = s.touches.front();
        s.deviceMouse = first.position;
        s.mouseDelta = first.deltaPosition;
        // The button is let go in the same frame that lists the touch as ended or canceled.
        s.touchHoldsMouse0 = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
    } else {
        // mousePosition still holds last frame's value here and is overwritten only below: from x
        // 10 to 14 gives a delta of 4.
        s.mouseDelta = s.mouseSeen
                           ? InputVector2{s.deviceMouse.x - s.mousePosition.x, s.deviceMouse.y - s.mousePosition.y}
                           : InputVector2{};
        s.touchHoldsMouse0 = false;
    }
    s.mousePosition = s.deviceMouse;
    // No delta from the resting origin to the first position the mouse is given.
    s.mouseSeen = s.mouseSeen || simulate || s.mousePositionSet;
    s.mouseGiven = false;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target instead of passing it: from 0.75 towards 1, a step of 0.5 gives
    // 1, while a step of 0.125 gives 0.875.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

void StepAxis(AxisState& a, const InputState& s, float dt) {
    const InputAxis& axis = a.axis;
    switch (axis.source) {
    // The mouse sources are not multiplied by dt, since their deltas are already amounts per
    // frame: 20 at sensitivity 0.1 reads 2.
    case InputAxisSource::MouseX: a.raw = a.value = s.mouseDelta.x * axis.sensitivity; return;
    case InputAxisSource::MouseY: a.raw = a.value = s.mouseDelta.y * axis.sensitivity; return;
    case InputAxisSource::MouseWheel: a.raw = a.value = s.scrollDelta.y * axis.sensitivity; return;
    case InputAxisSource::Keys: break;
    }
    // Held keys on both sides cancel out to 0, so the axis then falls back at the gravity rate as
    // if nothing were held.
    float target = (AnyOf(s.held, axis.positive) ? 1.f : 0.f) - (AnyOf(s.held, axis.negative) ? 1.f : 0.f);
    a.raw = target;
    if (target == 0.f) {
        a.value = MoveTowards(a.value, 0.f, axis.gravity * dt);
        return;
    }
    // A negative product means the value still lies on the other side. With snap, value 0.6,
    // target -1, sensitivity 3 and dt 0.1, it drops to 0 and then moves to -0.3; without snap it
    // would only reach 0.3.
    if (axis.snap && a.value * target < 0.f) a.value = 0.f;
    a.value = MoveTowards(a.value, target, axis.sensitivity * dt);
}

float DeadZoned(float value, float dead) { return std::fabs(value) < dead ? 0.f : value; }

InputAxis KeyAxis(std::string name, std::vector<KeyCode> negative, std::vector<KeyCode> positive, float speed) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.negative = std::move(negative);
    axis.positive = std::move(positive);
    // One speed serves both ways: gravity for the fall back to 0, sensitivity for the rise to the
    // target.
    axis.gravity = speed;
    axis.sensitivity = speed;
    return axis;
}

InputAxis MouseAxis(std::string name, InputAxisSource source) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.source = source;
    axis.sensitivity = 0.1f;
    axis.gravity = 0.f;
    // With no dead zone, GetAxis passes on even the smallest mouse movement.
    axis.dead = 0.f;
    axis.snap = false;
    return axis;
}

} // namespace

InputState& TheInputState() {
    static bool initialised = false; // outlives resets: the reset puts the default axes back itself
    static int hook = 0;             // outlives resets: it goes with the frame hooks and comes back
    InputState& s = StateHolder();
    if (!initialised) {
        initialised = true;
        InitAxes(s);
    }
    // Checked on each access, so the first use of input after the frame hooks were cleared
    // registers BeginFrame again.
    if (!FrameHooks::Contains(hook))
        hook = FrameHooks::Add(
            FramePhase::Input, [] { Input::BeginFrame(); }, InputHookOrder);
    return s;
}

void ResetInputState() {
    InputState& s = TheInputState();
    // The axes are taken out before the state is replaced, or the definitions would be lost. Only
    // the definitions go back in; the eased values start afresh.
    std::vector<AxisState> axes = std::move(s.axes);
    bool simulate = s.simulateMouseWithTouches;
    s = InputState{};
    for (auto& a : axes) s.axes.push_back(AxisState{std::move(a.axis)});
    s.simulateMouseWithTouches = simulate;
    // Marks the current frame as taken in, so reads during the rest of it see the reset state, and
    // input queued after the reset waits for the next frame.
    s.frame = Time::frameCount();
}

namespace {
// The device as at start-up, and the input manager's axes back to the defaults.
const ResetWithRuntime inputReset{[] {
    ResetInputState();
    // ResetInputState keeps the axes it finds, including those from DefineAxis, so the defaults
    // have to be put back after it.
    InitAxes(StateHolder());
}};
} // namespace

std::vector<InputAxis> Input::DefaultAxes() {
    using K = KeyCode;
    // Buttons react at once; the two movement axes ease in and out.
    constexpr float Instant = 1000.f;
    // At speed 3 an axis takes a third of a second from 0 to 1. At 1000, a frame of 0.016 s allows
    // a step of 16, so the value arrives within that frame.
    return {
        KeyAxis("Horizontal", {K::LeftArrow, K::A}, {K::RightArrow, K::D}, 3.f),
        KeyAxis("Vertical", {K::DownArrow, K::S}, {K::UpArrow, K::W}, 3.f),
        KeyAxis("Fire1", {}, {K::LeftControl, K::Mouse0}, Instant),
        KeyAxis("Fire2", {}, {K::LeftAlt, K::Mouse1}, Instant),
        KeyAxis("Fire3", {}, {K::LeftShift, K::Mouse2}, Instant),
        KeyAxis("Jump", {}, {K::Space}, Instant),
        MouseAxis("Mouse X", InputAxisSource::MouseX),
        MouseAxis("Mouse Y", InputAxisSource::MouseY),
        MouseAxis("Mouse ScrollWheel", InputAxisSource::MouseWheel),
        KeyAxis("Submit", {}, {K::Return, K::KeypadEnter, K::JoystickButton0}, Instant),
        KeyAxis("Cancel", {}, {K::Escape, K::JoystickButton1}, Instant),
    };
}

void Input::DefineAxis(const InputAxis& axis) {
    InputState& s = TheInputState();
    for (auto& a : s.axes) {
        if (a.axis.name == axis.name) {
            // Replacing in place keeps names unique, as FindAxis stops at the first match; the
            // axis also loses its current value.
            a = AxisState{axis};
            return;
        }
    }
    s.axes.push_back(AxisState{axis});
}

void Input::BeginFrame() {
    InputState& s = TheInputState();
    // A second pass in the same frame would copy `held` over `previous` and wipe out the key-down
    // and key-up edges.
    if (s.frame == Time::frameCount()) return;
    s.frame = Time::frameCount();
    float dt = Time::unscaledDeltaTime();

    // Saved before `held` changes, because the Down and Up queries compare the two sets.
    s.previous = s.held;
    ApplyKeyChanges(s);
    TakeTouches(s, dt);
    TakeMouse(s);
    // realHeld stays free of the simulated button, so when the touch ends Mouse0 falls back to
    // what the device itself holds.
    s.held = s.realHeld;
    if (s.touchHoldsMouse0) s.held[static_cast<size_t>(KeyCode::Mouse0)] = true;

    s.inputString = std::move(s.typed);
    s.typed.clear();
    s.scrollDelta = s.scroll;
    s.scroll = {};

    // Overrides change only here, so an axis reads the same throughout a frame. An empty value
    // removes the override and the axis's own value shows again.
    for (auto& [name, value] : s.pendingOverrides) {
        if (value) s.overrides.insert_or_assign(name, *value);
        else if (auto it = s.overrides.find(name); it != s.overrides.end()) s.overrides.erase(it);
    }
    s.pendingOverrides.clear();

    // Has to come last: the axes read the held keys, mouse delta and scroll settled above.
    for (auto& a : s.axes) StepAxis(a, s, dt);
}

bool Input::GetKey(KeyCode key) { return ValidKey(key) && Current().held[static_cast<size_t>(key)]; }

bool Input::GetKeyDown(KeyCode key) {
    if (!ValidKey(key)) return false;
    InputState& s = Current();
    auto i = static_cast<size_t>(key);
    return s.held[i] && !s.previous[i];
}

bool Input::GetKeyUp(KeyCode key) {
    if (!ValidKey(key)) return false;
    InputState& s = Current();
    auto i = static_cast<size_t>(key);
    return !s.held[i] && s.previous[i];
}

bool Input::GetKey(std::string_view name) {
    auto key = KeyOrReport(Current(), name);
    return key && GetKey(*key);
}

bool Input::GetKeyDown(std::string_view name) {
    auto key = KeyOrReport(Current(), name);
    return key && GetKeyDown(*key);
}

bool Input::GetKeyUp(std::string_view name) {
    auto key = KeyOrReport(Current(), name);
    return key && GetKeyUp(*key);
}

bool Input::anyKey() { return Current().held.any(); }

bool Input::anyKeyDown() {
    InputState& s = Current();
    // Compares key by key, so a new press counts even while other keys stay down.
    return (s.held & ~s.previous).any();
}

// Refers to the shared state, so the text changes when the next frame is taken in; copy it to keep
// it.
const std::string& Input::inputString() { return Current().inputString; }

bool Input::GetMouseButton(int button) {
    auto key = MouseKey(button);
    return key && GetKey(*key);
}

bool Input::GetMouseButtonDown(int button) {
    auto key = MouseKey(button);
    return key && GetKeyDown(*key);
}

bool Input::GetMouseButtonUp(int button) {
    auto key = MouseKey(button);
    return key && GetKeyUp(*key);
}

InputVector3 Input::mousePosition() { return ToInputVector3(Current().mousePosition); }

InputVector2 Input::mouseScrollDelta() { return Current().scrollDelta; }

int32_t Input::touchCount() { return static_cast<int32_t>(Current().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& list = Current().touches;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(list.size()) + " touches)");
        return Touch{};
    }
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Current().touches; }

bool Input::simulateMouseWithTouches() { return TheInputState().simulateMouseWithTouches; }

void Input::setSimulateMouseWithTouches(bool simulate) { TheInputState().simulateMouseWithTouches = simulate; }

float Input::GetAxis(std::string_view axisName) {
    InputState& s = Current();
    // Looked up before the axis, so an override also works for a name with no axis, with no error
    // and no dead zone applied.
    if (auto it = s.overrides.find(axisName); it != s.overrides.end()) return it->second;
    const AxisState* a = AxisOrReport(s, axisName);
    return a ? DeadZoned(a->value, a->axis.dead) : 0.f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    InputState& s = Current();
    if (auto it = s.overrides.find(axisName); it != s.overrides.end()) return it->second;
    const AxisState* a = AxisOrReport(s, axisName);
    return a ? a->raw : 0.f;
}

bool Input::GetButton(std::string_view buttonName) {
    InputState& s = Current();
    const AxisState* a = AxisOrReport(s, buttonName);
    // Buttons go by the positive keys alone; the eased value, the negative keys and overrides play
    // no part.
    return a && AnyOf(s.held, a->axis.positive);
}

bool Input::GetButtonDown(std::string_view buttonName) {
    InputState& s = Current();
    const AxisState* a = AxisOrReport(s, buttonName);
    // The keys act as one button: pressing Mouse0 while LeftControl already holds Fire1 gives no
    // second down.
    return a && AnyOf(s.held, a->axis.positive) && !AnyOf(s.previous, a->axis.positive);
}

bool Input::GetButtonUp(std::string_view buttonName) {
    InputState& s = Current();
    const AxisState* a = AxisOrReport(s, buttonName);
    // Likewise, up comes only once the last held key of the button is released.
    return a && !AnyOf(s.held, a->axis.positive) && AnyOf(s.previous, a->axis.positive);
}

void Input::ResetInputAxes() {
    // Held keys are left alone, so an axis whose key is still down starts easing from 0 again at
    // the next step, and GetButton does not change.
    for (auto& a : TheInputState().axes) a.value = a.raw = 0.f;
}

} // namespace engine
