/*
 * Moves the transform along its own forward and right axes, then turns it from accumulated yaw and
 * pitch. Those two fields are the source of the rotation, so a turn made elsewhere is overwritten
 * on the next enabled frame. While lookEnabled is off, neither movement nor look input is taken.
 */
#include "scene_components/showcase/PitchClampLookCamera.h"

#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Input;

void PitchClampLookCamera::Update() {
    if (!lookEnabled) return;
    engine::Transform* t = transform();
    const float f = Input::GetAxis(forwardAxis);
    if (f != 0.f) t->setPosition(t->position() + t->forward() * moveSpeed * engine::Time::deltaTime() * f);
    const float s = Input::GetAxis(strafeAxis);
    if (s != 0.f) t->setPosition(t->position() + t->right() * moveSpeed * engine::Time::deltaTime() * s);
    yaw += Input::GetAxis(lookXAxis) * sensitivityX;
    pitch += Input::GetAxis(lookYAxis) * sensitivityY;
    if (pitch < minPitch) pitch = minPitch;
    if (pitch > maxPitch) pitch = maxPitch;
    // The limits apply before the sign flips: at a maxPitch of 60 the x angle is -60.
    t->setLocalEulerAngles(engine::Vector3(-pitch, yaw, 0.f));
}

} // namespace lh
