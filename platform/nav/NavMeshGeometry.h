// A triangle soup collected for a bake: floors and boxes, as a scene built by code describes its
// walkable ground and its obstacles.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class NavMeshGeometry {
public:
    // A horizontal rectangle from (minX, minZ) to (maxX, maxZ) at height y, facing up.
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float y = 0.f);
    // A closed axis-aligned box (its top is walkable when wide enough, its sides block).
    void AddBox(const Vector3& center, const Vector3& size);
    // One triangle, front face clockwise seen from its front.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

} // namespace engine
