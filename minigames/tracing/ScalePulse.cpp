/*
 * Moves the scale one bounded step per played frame towards goalScale, then stops there or swaps
 * the goal. Start takes the scale it finds as restScale, the other end of the pulse and the one
 * Stop returns to.
 */
#include "minigames/tracing/ScalePulse.h"

#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Mathf;

void ScalePulse::Start() {
    restScale = transform()->localScale();
    goalScale = targetScale;
    playing = false;
    transform()->setLocalScale(restScale);
    if (playOnStart) playing = true;
}

void ScalePulse::Stop() {
    goalScale = targetScale;
    playing = false;
    transform()->setLocalScale(restScale);
}

void ScalePulse::Step() {
    currentScale = transform()->localScale();
    const float reach = pulseSpeed * engine::Time::deltaTime();
    const bool animated[3] = {animateX, animateY, animateZ};
    // An axis that is not animated takes its current value as goal; otherwise the length test
    // below might never pass.
    for (int axis = 0; axis < 3; ++axis) {
        if (animated[axis]) currentScale[axis] = Mathf::MoveTowards(currentScale[axis], goalScale[axis], reach);
        else goalScale[axis] = currentScale[axis];
    }
    transform()->setLocalScale(currentScale);
    const float length = transform()->localScale().magnitude();
    if (!Mathf::Approximately(length, goalScale.magnitude())) return;
    transform()->setLocalScale(goalScale);
    if (!pingPong) {
        playing = false;
        return;
    }
    // From rest length 1 to target length 2: arriving at 2 sends it back to rest, arriving at 1
    // sends it out again.
    goalScale = length != restScale.magnitude() ? restScale : targetScale;
}

} // namespace lh
