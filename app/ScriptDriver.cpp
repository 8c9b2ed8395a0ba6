/*
 * Plays the loaded commands one after another as a state machine stepped once per frame. Update
 * calls Begin for a new command, which looks up its objects and text, then Advance on each frame
 * until that returns true and Next moves the index on. phase_ is the stage inside the command and
 * elapsed_ its game time; both restart with each command, and the two gesture methods share phase_
 * with Advance. A failure fills error_, which makes finished() true, so Update does nothing more
 * until another Load.
 */
#include "app/ScriptDriver.h"

#include <array>
#include <cmath>

#include "app/Trace.h"
#include "hub/player/PlayerController.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace lh::app {

using engine::GameObject;
using engine::InputDevice;
using engine::Vector3;

namespace {

// Where a person would point to touch the object: the middle of a UI rectangle, or the
// projection of a world object through the main camera.
bool ScreenPointOf(GameObject* go, float& x, float& y) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) {
        std::array<Vector3, 4> c;
        rect->GetWorldCorners(c);
        // Corners 0 and 2 are diagonally opposite, so their average is the middle of the rectangle
        // wherever its pivot sits.
        Vector3 mid((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, (c[0].z + c[2].z) * 0.5f);
        auto* canvas = go->GetComponentInParent<engine::Canvas>();
        // On an overlay canvas, world coordinates already are screen coordinates. A rectangle with
        // no canvas above it is treated the same way; other canvases need the camera's projection.
        if (!canvas || canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
            x = mid.x;
            y = mid.y;
            return true;
        }
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(mid);
        x = p.x;
        y = p.y;
        // A point that is not in front of the camera still gets x and y, so callers must go by the
        // return value.
        return p.z > 0;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
    x = p.x;
    y = p.y;
    return p.z > 0;
}

} // namespace

void ScriptDriver::Load(std::vector<ScriptCommand> commands, std::map<std::string, std::string> values) {
    commands_ = std::move(commands);
    values_ = std::move(values);
    index_ = 0;
    // Sign-in failures traced before this script was loaded are taken as seen, so they cannot end
    // it.
    signInFailuresSeen_ = Trace::Count("sign-in-failed");
    begun_ = false;
    error_.clear();
}

bool ScriptDriver::Fail(const ScriptCommand& c, const std::string& why) {
    error_ = "script line " + std::to_string(c.line) + " (" + c.source + "): " + why;
    // A command can fail while its key is down or its axes are pushed, so both are let go here.
    // The false returned lets Begin and Advance write `return Fail(...)`; in Advance false also
    // means "not done yet", which is why Update asks failed() as well.
    if (held_) InputDevice::SetKey(*held_, false);
    held_.reset();
    InputDevice::ClearAxis("Horizontal");
    InputDevice::ClearAxis("Vertical");
    return false;
}

void ScriptDriver::Next() {
    ++index_;
    begun_ = false;
}

void ScriptDriver::Update() {
    if (finished()) return;
    const ScriptCommand& c = commands_[index_];
    // A failed sign-in ends the run at once, unless the script waits for exactly that.
    if (int failures = Trace::Count("sign-in-failed"); failures > signInFailuresSeen_) {
        // The count is caught up before the command is looked at, so one failure is handled once:
        // a script that waits for it goes on, and the commands after it are not ended by the same
        // failure.
        signInFailuresSeen_ = failures;
        if (c.action != ScriptAction::WaitFor || c.target != "sign-in-failed") {
            std::string shown;
            // The loop runs to the end on purpose: the last match is the newest failure's message.
            for (const auto& line : Trace::Lines())
                if (line.milestone == "sign-in-failed") shown = line.detail;
            Fail(c, "the sign-in ended with the message \"" + shown + "\"");
            return;
        }
    }
    if (!begun_) {
        begun_ = true;
        phase_ = 0;
        elapsed_ = 0.f;
        if (!Begin(c)) return;
    }
    // The frame a command begins in counts too, so a wait of 0 seconds is done in its first frame.
    elapsed_ += engine::Time::deltaTime();
    if (Advance(c)) {
        Next();
        return;
    }
    // Without the failed() test the timeout text could replace the precise error Advance has just
    // set. Completion is tested first, so a command that finishes on the frame it passes the limit
    // still succeeds.
    if (failed() || elapsed_ <= CommandTimeout) return;
    std::string why = "did not complete within " + std::to_string(int(CommandTimeout)) + " s";
    if (c.action == ScriptAction::WaitFor) {
        const auto& lines = Trace::Lines();
        why = "the milestone '" + c.target + "' did not come within " + std::to_string(int(CommandTimeout)) + " s; ";
        std::string seen;
        // At most the last three milestones are named: with five lines the loop starts at index 2,
        // with two at 0. Comparing the size first keeps the unsigned subtraction from wrapping.
        for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
            seen += (seen.empty() ? "" : ", ") + lines[i].milestone;
        why += seen.empty() ? std::string("no milestone came at all") : "the last seen: " + seen;
    }
    Fail(c, why);
}

// Names are looked up once, in the command's first frame, without a retry. A script therefore has
// to wait for a milestone before it names an object that appears later.
bool ScriptDriver::Begin(const ScriptCommand& c) {
    std::string fillError;
    auto needObject = [&](const std::string& name, engine::Ref<GameObject>& out) {
        GameObject* go = GameObject::Find(name);
        if (!go) return Fail(c, "no active object named '" + name + "'");
        out = go;
        return true;
    };
    switch (c.action) {
    case ScriptAction::Type: {
        auto text = LearnerScript::Fill(c.argument, values_, fillError);
        if (!text) return Fail(c, fillError);
        text_ = *text;
        return needObject(c.target, target_);
    }
    case ScriptAction::Click:
    case ScriptAction::Walk:
    case ScriptAction::Trace: return needObject(c.target, target_);
    case ScriptAction::Drag: return needObject(c.target, target_) && needObject(c.argument, second_);
    default: return true;
    }
}

// One frame per stage, as a hand would: point at the start, press, move in `steps`, release.
// Phase 0 is the caller's (it finds the two points); the gesture runs from phase 0 on.
bool ScriptDriver::PointerGesture(int steps) {
    // With 10 steps, phase 0 points, 1 presses, 2 to 11 move with t from 0.1 to 1.0, 12 releases
    // and 13 reports the end. With 0 steps the moving branch is never entered, so nothing is
    // divided by zero, and phase 2 releases. Ending a frame after the release keeps the next
    // command out of the release frame.
    if (phase_ == 0) {
        InputDevice::SetMousePosition(fromX_, fromY_);
    } else if (phase_ == 1) {
        InputDevice::PressMouseButton(0);
    } else if (phase_ < 2 + steps) {
        float t = float(phase_ - 1) / steps;
        InputDevice::SetMousePosition(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    } else if (phase_ == 2 + steps) {
        InputDevice::ReleaseMouseButton(0);
    } else {
        return true;
    }
    ++phase_;
    return false;
}

// Point at the first waypoint, press, move along each stretch in `TraceSteps` frames, release.
bool ScriptDriver::TraceGesture() {
    const int stretches = static_cast<int>(tracePoints_.size()) - 1;
    if (phase_ == 0) {
        InputDevice::SetMousePosition(tracePoints_[0].x, tracePoints_[0].y);
    } else if (phase_ == 1) {
        InputDevice::PressMouseButton(0);
    } else if (phase_ < 2 + stretches * TraceSteps) {
        // Three waypoints make two stretches and 20 moves: steps 0 to 9 go from point 0 to 1,
        // steps 10 to 19 from 1 to 2, and phase 22 releases. Step 9 has t = 1, so the pointer
        // lands on each waypoint exactly. A single waypoint gives no moves, just a press and a
        // release.
        const int step = phase_ - 2;
        const engine::Vector2& a = tracePoints_[static_cast<size_t>(step / TraceSteps)];
        const engine::Vector2& b = tracePoints_[static_cast<size_t>(step / TraceSteps) + 1];
        const float t = float(step % TraceSteps + 1) / TraceSteps;
        InputDevice::SetMousePosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    } else if (phase_ == 2 + stretches * TraceSteps) {
        InputDevice::ReleaseMouseButton(0);
    } else {
        return true;
    }
    ++phase_;
    return false;
}

bool ScriptDriver::Advance(const ScriptCommand& c) {
    switch (c.action) {
    case ScriptAction::Type: {
        auto* field = target_ ? target_->GetComponent<engine::InputField>() : nullptr;
        if (!field) return Fail(c, "'" + c.target + "' is not an input field");
        if (phase_ == 0) {
            if (!field->IsInteractable()) return false; // a busy form: wait as a person would
            if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(target_.get());
            field->ActivateInputField();
            phase_ = 1;
            return false;
        }
        if (phase_ == 1) {
            if (!field->isFocused()) return false;
            // The old text has to go first, because the command is done when the field holds
            // exactly text_. A field that alters what is typed keeps the command waiting until the
            // timeout.
            field->setText("");
            InputDevice::TypeText(text_);
            phase_ = 2;
            return false;
        }
        return field->text() == text_;
    }
    case ScriptAction::Click: {
        auto* button = target_ ? target_->GetComponent<engine::Button>() : nullptr;
        // A toggle (an option to pick) is clicked as a button is.
        auto* toggle = target_ && !button ? target_->GetComponent<engine::Toggle>() : nullptr;
        engine::Selectable* control = button ? static_cast<engine::Selectable*>(button) : toggle;
        if (!control) return Fail(c, "'" + c.target + "' is not a button or a toggle");
        if (phase_ == 0) {
            // A hidden or disabled control is waited for, up to the command's timeout. This is
            // asked in phase 0 alone; once the gesture has begun it runs through to the release.
            if (!target_->activeInHierarchy() || !control->IsInteractable()) return false;
            auto* es = engine::EventSystem::current();
            // With a pointer module the click goes where a person's would, through the raycasts.
            if (!es || !es->currentInputModule() || !ScreenPointOf(target_.get(), fromX_, fromY_)) {
                if (button) button->Press();
                else toggle->Press();
                return true;
            }
            toX_ = fromX_;
            toY_ = fromY_;
        }
        return PointerGesture(0);
    }
    case ScriptAction::Key: {
        InputDevice::TapKey(*engine::KeyCodeFromName(c.target));
        return true;
    }
    case ScriptAction::Use: InputDevice::TapKey(engine::KeyCode::E); return true;
    case ScriptAction::Walk: {
        auto* player = PlayerController::Instance.get();
        if (!player) return Fail(c, "there is no player to walk");
        if (!target_) return Fail(c, "'" + c.target + "' is gone");
        Vector3 from = player->transform()->position();
        Vector3 to = target_->transform()->position();
        Vector3 flat(to.x - from.x, 0.f, to.z - from.z);
        if (flat.magnitude() <= ArriveDistance) {
            InputDevice::ClearAxis("Horizontal");
            InputDevice::ClearAxis("Vertical");
            return true;
        }
        // Positions are read afresh each frame, so a moving target is followed, and height is left
        // out of both the distance and the heading. At 90 degrees the turn is clamped to 1 and the
        // player stands still; at 30 degrees it turns at 0.67 while walking forward.
        Vector3 fwd = player->transform()->forward();
        fwd.y = 0.f;
        float angle = Vector3::SignedAngle(fwd, flat, Vector3(0, 1, 0));
        InputDevice::SetAxis("Horizontal", engine::Mathf::Clamp(angle / 45.f, -1.f, 1.f));
        InputDevice::SetAxis("Vertical", std::fabs(angle) < 60.f ? 1.f : 0.f);
        return false;
    }
    case ScriptAction::Drag: {
        if (!target_ || !second_) return Fail(c, "an object of the drag is gone");
        // Both ends are fixed before the press. Measuring again during the drag would shift the
        // path as the dragged object moves with the pointer.
        if (phase_ == 0) {
            if (!ScreenPointOf(target_.get(), fromX_, fromY_)) return Fail(c, "'" + c.target + "' is not on screen");
            if (!ScreenPointOf(second_.get(), toX_, toY_)) return Fail(c, "'" + c.argument + "' is not on screen");
        }
        return PointerGesture(DragSteps);
    }
    case ScriptAction::Trace: {
        if (!target_) return Fail(c, "'" + c.target + "' is gone");
        if (phase_ == 0) {
            auto* shape = target_->GetComponent<TraceShape>();
            TracePath* path = shape ? shape->Path.get() : nullptr;
            if (!path) return Fail(c, "'" + c.target + "' is not a traceable shape");
            engine::Camera* cam = engine::Camera::main();
            if (!cam) return Fail(c, "there is no main camera to trace through");
            tracePoints_.clear();
            for (const auto& waypoint : path->Waypoints) {
                // An empty waypoint is skipped, so its neighbours are joined by a straight
                // stretch.
                if (!waypoint) continue;
                Vector3 p = cam->WorldToScreenPoint(waypoint->position());
                if (p.z <= 0) return Fail(c, "a waypoint of '" + c.target + "' is behind the main camera");
                tracePoints_.push_back({p.x, p.y});
            }
            if (tracePoints_.empty()) return Fail(c, "'" + c.target + "' has no waypoints");
        }
        return TraceGesture();
    }
    case ScriptAction::Wait: return elapsed_ >= c.seconds;
    case ScriptAction::Hold: {
        const engine::KeyCode key = *engine::KeyCodeFromName(c.target);
        if (phase_ == 0) {
            InputDevice::SetKey(key, true);
            phase_ = 1;
            // Noted so that Fail can release the key if the command is cut short, for instance by
            // a failed sign-in.
            held_ = key;
        }
        if (elapsed_ < c.seconds) return false;
        InputDevice::SetKey(key, false);
        held_.reset();
        return true;
    }
    // The whole trace is searched, so a milestone that came before this command satisfies it at
    // once.
    case ScriptAction::WaitFor: return Trace::Has(c.target);
    }
    return true;
}

} // namespace lh::app
