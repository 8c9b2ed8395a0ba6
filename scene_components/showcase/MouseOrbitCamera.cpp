/*
 * Turns mouse input into yaw and pitch and rebuilds the camera's pose from them around the target.
 * Start takes the angles from the pose set in the scene, then each LateUpdate adds input to them.
 * x, y and distance carry over between frames and hold the orbit's state.
 */
#include "scene_components/showcase/MouseOrbitCamera.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"

namespace lh {

using engine::Input;
using engine::Vector3;

void MouseOrbitCamera::Start() {
    const Vector3 angles = transform()->eulerAngles();
    x = angles.y;
    y = angles.x;
    body = GetComponent<engine::Rigidbody>();
    if (body) body->setFreezeRotation(true);
}

// For example, -370 becomes -10 and then passes limits of -20 and 80 unchanged.
float MouseOrbitCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return engine::Mathf::Clamp(angle, min, max);
}

void MouseOrbitCamera::LateUpdate() {
    if (!target) return;
    // Yaw speed grows with distance: at the default 5, one unit of input turns 120 * 5 * 0.02 = 12
    // degrees.
    x += Input::GetAxis(lookXAxis) * xSpeed * distance * 0.02f;
    y -= Input::GetAxis(lookYAxis) * ySpeed * 0.02f;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const engine::Quaternion rotation = engine::Quaternion::Euler(y, x, 0.f);
    distance = engine::Mathf::Clamp(distance - Input::GetAxis(zoomAxis) * 5.f, distanceMin, distanceMax);
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(target->position(), transform()->position(), hit)) distance -= hit.distance;
    const Vector3 position = rotation * Vector3(0.f, 0.f, -distance) + target->position();
    transform()->setRotation(rotation);
    transform()->setPosition(position);
}

} // namespace lh
