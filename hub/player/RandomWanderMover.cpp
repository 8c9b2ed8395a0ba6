/*
 * Moves the object leg by leg: Update either advances towards Target or, once there, counts the
 * pause and picks the next point. Start has to run first, as it sets the first Target and
 * Direction.
 */
#include "hub/player/RandomWanderMover.h"

#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh {

engine::Vector3 RandomWanderMover::RandomPoint() {
    // The integer Range leaves out its upper bound: x is a whole number from -80 to 179, z from 30
    // to 359.
    const auto x = static_cast<float>(engine::Random::Range(MinX, MaxX));
    const auto z = static_cast<float>(engine::Random::Range(MinZ, MaxZ));
    return {x, Height, z};
}

void RandomWanderMover::Start() {
    transform()->setPosition(RandomPoint());
    Target = RandomPoint();
    Direction = (Target - transform()->position()).normalized();
}

void RandomWanderMover::Update() {
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    // A squared distance of 1e-10 is 0.00001 units. So tight a test works because MoveTowards
    // stops on the target instead of overshooting it.
    if ((t->position() - Target).sqrMagnitude() < 1e-10f) {
        WaitTimer += dt;
        if (WaitTimer < WaitTime) return;
        Target = RandomPoint();
        WaitTimer = 0.f;
        Direction = (Target - t->position()).normalized();
        return;
    }
    t->setPosition(engine::Vector3::MoveTowards(t->position(), Target, Speed * dt));
    t->setForward(engine::Vector3::MoveTowards(t->forward(), Direction, Speed * dt));
}

} // namespace lh
