/*
 * Turns mouse movement into two accumulated angles and rebuilds the rotation from them each frame,
 * starting from the orientation stored in Start. The raw delta is scaled, smoothed, added to
 * mouseAbsolute and clamped there. Pitch goes to this transform; yaw goes to characterBody when
 * there is one, and otherwise to this transform too.
 */
#include "creature_ai/demo/MouseLookCamera.h"

#include "creature_ai/demo/DemoTexts.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

namespace {

engine::Vector2 EulerXY(const engine::Transform* t) {
    engine::Vector3 e = t->localRotation().eulerAngles();
    return {e.x, e.y};
}

} // namespace

void MouseLookCamera::Start() {
    targetDirection = EulerXY(transform());
    if (characterBody) targetCharacterDirection = EulerXY(characterBody->transform());
}

void MouseLookCamera::Update() {
    if (lookOnlyWithRightButton && !engine::Input::GetMouseButton(1)) return;
    using engine::Mathf;
    using engine::Quaternion;

    const Quaternion targetOrientation = Quaternion::Euler(targetDirection.x, targetDirection.y, 0.f);
    const Quaternion targetCharacterOrientation =
        Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0.f);

    const engine::Vector2 delta{engine::Input::GetAxisRaw(DemoTexts::MouseXAxis) * sensitivity.x * smoothing.x,
                                engine::Input::GetAxisRaw(DemoTexts::MouseYAxis) * sensitivity.y * smoothing.y};
    // With sensitivity 2 and smoothing 3, a steady raw input of 1 gives a delta of 6, approached
    // by a third of the gap per frame: 2, then 3.33. Clamp01 keeps the factor at 1 for smoothing
    // between 0 and 1.
    smoothMouse.x = Mathf::Lerp(smoothMouse.x, delta.x, Mathf::Clamp01(1.f / smoothing.x));
    smoothMouse.y = Mathf::Lerp(smoothMouse.y, delta.y, Mathf::Clamp01(1.f / smoothing.y));

    mouseAbsolute += smoothMouse;
    if (clampInDegrees.x < 360.f)
        mouseAbsolute.x = Mathf::Clamp(mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);
    // The limit is a total range, so 180 allows -90 to 90.
    if (clampInDegrees.y < 360.f)
        mouseAbsolute.y = Mathf::Clamp(mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);

    engine::Transform* self = transform();
    self->setLocalRotation(Quaternion::AngleAxis(-mouseAbsolute.y, targetOrientation * engine::Vector3::right()) *
                           targetOrientation);

    if (characterBody) {
        engine::Transform* bodyTransform = characterBody->transform();
        bodyTransform->setLocalRotation(Quaternion::AngleAxis(mouseAbsolute.x, bodyTransform->up()) *
                                        targetCharacterOrientation);
    } else {
        // Must follow the pitch assignment above: world up is expressed in the already pitched
        // local frame, so the yaw turns about the vertical.
        const engine::Vector3 up = self->InverseTransformDirection(engine::Vector3::up());
        self->setLocalRotation(self->localRotation() * Quaternion::AngleAxis(mouseAbsolute.x, up));
    }
}

} // namespace lh::creatures
