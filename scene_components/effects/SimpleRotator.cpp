/*
 * Scales the turn per second by the frame's length and applies it each frame, so the speed doesn't
 * follow the frame rate.
 */
#include "scene_components/effects/SimpleRotator.h"

#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

void SimpleRotator::Update() {
    const engine::Vector3 step = eulerSpeed * engine::Time::deltaTime();
    if (rotationSpace == 0) transform()->Rotate(step, engine::Space::Self);
    else if (rotationSpace == 1) transform()->Rotate(step, engine::Space::World);
}

} // namespace lh
