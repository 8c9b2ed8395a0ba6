/*
 * Eases the camera toward the target's position plus a world-space offset that does not turn with
 * the target. followVelocity carries the damping from one frame to the next, so resetting it would
 * cause a jolt.
 */
#include "creature_ai/demo/SmoothFollowCamera.h"

#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

void SmoothFollowCamera::LateUpdate() {
    if (!followTarget) return;
    engine::Transform* self = transform();
    self->setPosition(engine::Vector3::SmoothDamp(self->position(), followTarget->position() + followOffset,
                                                  followVelocity, smoothTime, engine::Mathf::Infinity,
                                                  engine::Time::deltaTime()));
}

} // namespace lh::creatures
