// The geometry a mesh collider is built from: vertices and triangle indices, three per triangle,
// clockwise seen from the front as the engine winds them.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

} // namespace engine
