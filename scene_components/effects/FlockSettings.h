// The tuning of a flock: speed limits, the neighbour radii sent to the compute kernel, steering
// weights and the obstacle sphere casts.
#pragma once

#include "platform/object/Resources.h"
#include "platform/physics/LayerMask.h"

namespace lh {

class FlockSettings : public engine::ScriptableObject {
public:
    using ScriptableObject::ScriptableObject;

    float minSpeed = 2.f;
    float maxSpeed = 5.f; // also the desired speed of every steering force
    float viewRadius = 2.5f;
    float separationRadius = 1.f;
    float maxSteer = 3.f;
    float alignmentWeight = 1.f;
    float cohesionWeight = 1.f;
    float separationWeight = 1.f;
    float targetWeight = 1.f;
    engine::LayerMask obstacleLayers; // none: no obstacle is ever seen
    float agentRadius = 0.27f;
    float obstacleAvoidWeight = 10.f;
    float obstacleLookAhead = 5.f;
};

} // namespace lh
