// What a navigation mesh sample or ray found.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    // On a miss: position and distance are infinity (check `hit`, never the position).
    Vector3 position = Vector3::positiveInfinity();
    Vector3 normal = Vector3::zero(); // only a ray fills it (the wall it met)
    float distance = Mathf::Infinity;
    int mask = 0; // area mask of the polygon found
    bool hit = false;
};

} // namespace engine
