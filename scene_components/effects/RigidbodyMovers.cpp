/*
 * Drives rigidbodies from input axes in two ways. In the first, a reader stores the axes in the
 * mover every frame and the mover applies the stored values in each fixed step; in the second, one
 * component reads the axes and sets velocity and rotation directly in Update.
 */
#include "scene_components/effects/RigidbodyMovers.h"

#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Input;
using engine::Time;
using engine::Vector3;

void RigidbodyMover::Awake() { body = GetComponent<engine::Rigidbody>(); }

void RigidbodyMover::Move() {
    if (!body) return;
    const float dt = Time::deltaTime();
    // At speed 50, full x input and a step of 0.02 seconds move the body 1 unit; inputY drives
    // world z.
    body->MovePosition(transform()->position() + Vector3(inputX * moveSpeed * dt, 0.f, inputY * moveSpeed * dt));
}

void RigidbodyMover::SetInput(const engine::Vector2& input) {
    if (inputOverridden) return;
    inputX = input.x;
    inputY = input.y;
}

// One flag covers both axes, so after this call inputY also ignores SetInput and changes only
// through SetInputY.
void RigidbodyMover::SetInputX(float x) {
    inputX = x;
    inputOverridden = true;
}

void RigidbodyMover::SetInputY(float y) {
    inputY = y;
    inputOverridden = true;
}

void RigidbodyMover::Jump() {
    if (!body) return;
    // Gravity of -9.81 and a jumpForce of 100 give an upward force of 981.
    body->AddForce(Vector3(0.f, -engine::Physics::gravity.y * jumpForce, 0.f), engine::ForceMode::Force);
}

void InputAxisReader::Update() {
    if (Blocked()) return;
    if (!mover) return;
    ReadAxes();
    if (Input::GetButtonUp(MoverInput::jumpButton)) OnButton();
}

void InputAxisReader::ReadAxes() {
    // Tested again because ReadAxes can also be called directly, without Update's checks.
    if (Blocked() || !mover) return;
    mover->SetInput(engine::Vector2(Input::GetAxis(MoverInput::axisX), Input::GetAxis(MoverInput::axisY)));
}

void InputAxisReader::OnButton() {
    if (mover) mover->Jump();
}

void AxisRigidbodyMover::Awake() {
    body = GetComponent<engine::Rigidbody>();
    cachedTransform = transform();
}

void AxisRigidbodyMover::Update() {
    if (!body || !cachedTransform) return;
    const float h = Input::GetAxis(MoverInput::axisX);
    const float v = Input::GetAxis(MoverInput::axisY);
    const float dt = Time::deltaTime();
    body->velocity = transform()->forward() * moveSpeed * v * dt;
    // Multiplying on the right turns about the object's own y axis.
    body->transform()->setRotation(cachedTransform->rotation() *
                                   engine::Quaternion::Euler(0.f, turnSpeed * h * dt, 0.f));
}

} // namespace lh
