/*
 * Moves a hand image along a TracePath one point at a time. Each frame Step goes towards the
 * stored target, and on arrival it raises arrivalEvent and rests until a call such as Advance or
 * GoTo picks another point. Movement needs moving set and arrived clear, so the methods steer by
 * these two flags together with currentIndex, which is the index of the point being approached.
 */
#include "minigames/tracing/PathFollower.h"

#include <cmath>

#include "platform/events/Action.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Vector2;
using engine::Vector3;

void PathFollower::SetHandVisible(bool on) {
    if (engine::Image* image = handImage.get()) image->setEnabled(on);
}

void PathFollower::Init() {
    if (!path) path = GetComponent<TracePath>();
    if (!handImage) handImage = GetComponentInChildren<engine::Image>();
    if (!pulse) pulse = GetComponent<ScalePulse>();
    SetHandVisible(false);
    // Made positive here, since a distance can never be at or below a negative limit.
    arrivalDistance = std::fabs(arrivalDistance);
    arrived = false;
    arrivalEvent.AddListener(engine::Action<>(this, &PathFollower::OnArrived));
    currentIndex = 0;
    if (autoStart) {
        SetHandVisible(true);
        moving = true;
        return;
    }
    SetHandVisible(false);
    moving = false;
    arrived = false;
    currentIndex = 0;
}

void PathFollower::Update() {
    if (moving && !arrived && path) Step();
}

void PathFollower::Step() {
    engine::Transform* t = transform();
    const Vector3 from = t->position();
    // MoveTowards stops at the target, so a long frame cannot carry the hand past it.
    const Vector2 next = Vector2::MoveTowards(Vector2(from.x, from.y), target, engine::Time::deltaTime() * speed);
    t->setPosition(Vector3(next.x, next.y, 0.f));
    const Vector3 position = t->position();
    if (turnToHeading) {
        Vector3 e = t->eulerAngles();
        const float heading = std::atan2(position.y - target.y, position.x - target.x) * 57.29578f + 90.f;
        float delta = heading - e.z;
        // Brings the turn into -180 to 180 so the hand takes the short way round. For a target
        // straight to the right the heading is 180 + 90 = 270; from a z of 0 the difference 270
        // becomes -90, a quarter turn clockwise.
        delta -= 360.f * std::floor(delta / 360.f);
        if (delta > 180.f) delta -= 360.f;
        const float blend = engine::Mathf::Clamp01(engine::Time::smoothDeltaTime() * turnSpeed);
        e.z += delta * blend;
        t->setEulerAngles(e);
    }
    if (Vector2::Distance(target, Vector2(position.x, position.y)) <= get_ArrivalRadius()) {
        // Set before the event: a listener may call Advance, which clears the flag for the next
        // point, and setting it afterwards would halt that new move.
        arrived = true;
        arrivalEvent.Invoke();
    }
}

void PathFollower::StartFollowing() {
    TracePath* p = path.get();
    if (!p) return;
    if (engine::Transform* first = p->get_FirstPoint()) transform()->setPosition(first->position());
    // A path of one waypoint has no way to travel, so the hand pulses there instead.
    if (ScalePulse* scalePulse = pulse.get()) {
        if (p->Waypoints.size() == 1) scalePulse->Play();
        else if (p->Waypoints.size() > 1) scalePulse->Stop();
    }
    if (p->get_PointCount() < 1) return;
    moving = false;
    arrived = false;
    // Chosen before moving is set, so that no step runs towards an old target.
    SetTarget(currentIndex);
    SetHandVisible(true);
    moving = true;
}

void PathFollower::GoTo(int index) {
    if (!path || index < 0 || index >= PointCount()) return;
    moving = false;
    arrived = false;
    currentIndex = index;
    SetTarget(index);
    SetHandVisible(true);
    moving = true;
}

// Leaves arrived as it is: after Pause, which clears it, the hand goes on to the same target, but
// a hand resting at a reached point stays there.
void PathFollower::Resume() {
    SetHandVisible(true);
    moving = true;
}

void PathFollower::Stop() {
    SetHandVisible(false);
    moving = false;
    arrived = false;
    currentIndex = 0;
}

void PathFollower::Pause() {
    moving = false;
    arrived = false;
}

void PathFollower::SetTarget(int index) {
    const int count = PointCount();
    if (count == 0) return;
    // Restarts at the first point, for instance when Advance has left currentIndex one past the
    // end.
    if (index < 0 || index >= count) index = currentIndex = 0;
    const Vector3 point = path->get_Points()[static_cast<size_t>(index)];
    target = Vector2(point.x, point.y);
}

void PathFollower::Advance() {
    currentIndex += reversed ? -1 : 1;
    const int count = PointCount();
    if (loop) {
        if (!reversed && currentIndex == count) currentIndex = 0;
        if (reversed && currentIndex == -1) currentIndex = count - 1;
    }
    // Without loop, stepping from 3 to 4 on a path of four points is refused by GoTo, so arrived
    // stays set and the hand rests at the end. With loop, 4 becomes 0, and in reverse -1 becomes
    // 3.
    GoTo(currentIndex);
}

void PathFollower::ReverseDirection() {
    // Takes effect at once: a hand heading for point 3 turns to point 2.
    reversed = !reversed;
    Advance();
}

bool PathFollower::IsAtTarget() const {
    const Vector3 p = transform()->position();
    return Vector2::Distance(target, Vector2(p.x, p.y)) <= get_ArrivalRadius();
}

} // namespace lh
