/*
 * Drives the bonus target as a small state machine stepped by Update: it waits, flies to the
 * opposite point and waits again. A ship shot sets HitState from the trigger callback, and the
 * next Update moves the target and raises BonusHit, so several contacts before that Update still
 * give one bonus. Reposition draws both the next wait and the next starting point, and Fly relies
 * on the spot it stored.
 */
#include "minigames/arcade/ArcadeWanderer.h"

#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadeProjectile.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/runtime/Time.h"

namespace lh::arcade {

using namespace engine;

void ArcadeWanderer::Start() { Reposition(); }

void ArcadeWanderer::Update() {
    switch (state) {
    case Waiting:
        timer += Time::deltaTime();
        if (timer >= waitTime) {
            state = Flying;
            // Reset on take-off so that the wait after this flight counts from zero.
            timer = 0.f;
        }
        break;
    case Flying: Fly(); break;
    case HitState:
        Reposition();
        ArcadeGameEvents::RaiseBonusHit();
        state = Waiting;
        break;
    default: break;
    }
}

void ArcadeWanderer::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    auto* shot = other->GetComponent<ArcadeProjectile>();
    if (shot && shot->owner == 0) Hit();
}

void ArcadeWanderer::Reposition() {
    // The wait is drawn before the point.
    const float wait = Random::Range(minimumWait, maximumWait);
    const int r = Random::Range(0, 100);
    waitTime = wait;
    if (!pointA || !pointB) {
        Debug::LogError(std::string("ArcadeWanderer: point ") + (pointA ? "B" : "A") + " is not set on " +
                        gameObject()->name());
        return;
    }
    // Rolls up to 50 start at pointB, higher ones at pointA.
    const Transform& start = r <= 50 ? *pointB : *pointA;
    spot = start.position();
    transform()->setPosition(spot);
}

void ArcadeWanderer::Fly() {
    if (!pointA || !pointB) {
        Debug::LogError(std::string("ArcadeWanderer: point ") + (pointA ? "B" : "A") + " is not set on " +
                        gameObject()->name());
        return;
    }
    // The goal is the point the flight did not start from. The limit 1e-10 is a squared distance,
    // so a spot within 0.00001 of pointA counts as being there and the target flies to pointB.
    const Vector3 goal = (spot - pointA->position()).sqrMagnitude() >= 1e-10f ? pointA->position() : pointB->position();
    const Vector3 next = Vector3::MoveTowards(transform()->position(), goal, speed * Time::deltaTime());
    transform()->setPosition(next);
    // MoveTowards does not pass the goal, so a large step still ends on it and is seen as an
    // arrival.
    if ((next - goal).sqrMagnitude() < 1e-10f) {
        Reposition();
        state = Waiting;
    }
}

} // namespace lh::arcade
