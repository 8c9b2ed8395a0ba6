// Moves an object in straight lines between random points of a fixed box at height 50, turning
// towards its way as it goes and pausing between legs.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

class RandomWanderMover : public engine::MonoBehaviour {
public:
    // Whole numbers, upper bounds exclusive.
    static constexpr int MinX = -80, MaxX = 180;
    static constexpr int MinZ = 30, MaxZ = 360;
    static constexpr float Height = 50.f;

    float WaitTime = 2.f;
    float Speed = 20.f; // units per second, and the turn rate of the forward vector
    float WaitTimer = 0.f;
    engine::Vector3 Target{};
    engine::Vector3 Direction{};

    void Start() override;
    void Update() override;

    static engine::Vector3 RandomPoint();
};

} // namespace lh
