/*
 * Each frame while following, eases the object one step towards its goal and then tests the new
 * position for arrival. Goal picks the point, Step eases each axis separately and IsArrived
 * measures the remaining distance. Once arrived, movement stops until ResetArrival, unless
 * continueAfterArrival is set.
 */
#include "minigames/tracing/SmoothFollowZoom.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

void SmoothFollowZoom::ResetArrival() {
    arrivalDistance = std::fabs(arrivalDistance);
    arrived = false;
}

void SmoothFollowZoom::Stop() {
    followTarget = nullptr;
    following = false;
    arrived = false;
}

// With s = 0.1, going from 0 to 10 gives 1 when linear, 0.28 with smoothstep and 0.1 at constant
// speed. The first two cover a share of the remaining distance and slow down near the goal; the
// last lands exactly on it instead of overshooting.
float SmoothFollowZoom::Step(float from, float to) const {
    const float s = engine::Time::smoothDeltaTime() * followSpeed;
    if (easing == 1) {
        const float t = Mathf::Clamp(s, 0.f, 1.f);
        const float u = 3.f * t * t - 2.f * t * t * t;
        return (1.f - u) * from + u * to;
    }
    if (easing == 2) {
        if (s >= std::fabs(to - from)) return to;
        return from + Mathf::Sign(to - from) * s;
    }
    return from + (to - from) * Mathf::Clamp(s, 0.f, 1.f);
}

float SmoothFollowZoom::FacingSign() const { return transform()->localScale().x >= 0.f ? 1.f : -1.f; }

Vector2 SmoothFollowZoom::Goal() const {
    if (!FollowsTransform()) return fixedPosition;
    const Vector3 p = followTarget->position();
    return {p.x, p.y};
}

void SmoothFollowZoom::Update() {
    if (!following) return;
    if (FollowsTransform() && !followTarget) return;
    if (arrived && !continueAfterArrival) return;
    engine::Transform* t = transform();
    const Vector3 p = t->position();
    const float sign = FacingSign();
    const Vector2 target = Goal();
    // The offset shifts only a fixed point, and its x is mirrored with the facing: fixed x 5,
    // offset 2 and a negative scale x give 3.
    const float goalX = FollowsTransform() ? target.x : fixedPosition.x + sign * offset.x;
    const float goalY = FollowsTransform() ? target.y : fixedPosition.y + offset.y;
    // An axis whose follow flag is off is not eased but takes the target's value at once.
    const float x = followX ? Step(p.x, goalX) : target.x;
    const float y = followY ? Step(p.y, goalY) : target.y;
    t->setPosition(Vector3(x, y, p.z));
    if (faceMovement) {
        const float g = target.x + sign * offset.x;
        Vector3 scale = t->localScale();
        scale.x = g > x ? std::fabs(scale.x) : -std::fabs(scale.x);
        t->setLocalScale(scale);
    }
    if (IsArrived()) {
        arrived = true;
        onArrived.Invoke();
    }
}

bool SmoothFollowZoom::IsArrived() {
    const Vector3 p = transform()->position();
    const bool hasGoal = !FollowsTransform() || followTarget;
    const Vector2 goal = hasGoal ? Goal() : Vector2(p.x, p.y);
    lastTestPosition = {p.x, p.y};
    if (followY && !followX) lastTestPosition.x = goal.x;
    if (followX && !followY) lastTestPosition.y = goal.y;
    // Distance is measured to the goal without the offset, so the threshold includes the offset's
    // length: offset (3, 4) and distance 0.01 allow 5.01.
    return GetArrivalThreshold() >= Vector2::Distance(lastTestPosition, goal);
}

} // namespace lh
