// A collider made of a mesh's triangles. Rays hit the front faces (and the back faces when
// Physics::queriesHitBackfaces); overlaps and the character controller meet its surface.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMesh.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    const std::shared_ptr<PhysicsMesh>& sharedMesh() const { return mesh_; }
    // Takes a copy of the mesh's triangles now: later edits to the mesh show only once it is set
    // again. Triangles with an index out of range are dropped with a warning.
    void setSharedMesh(std::shared_ptr<PhysicsMesh> mesh);
    // A render mesh's vertices and every sub-mesh's triangles, copied the same way; null clears.
    void setSharedMesh(const std::shared_ptr<Mesh>& mesh);
    // Same checks; a count that is not a multiple of three loses the rest, with a warning.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    int triangleCount() const { return static_cast<int>(local_.size()); }

    physics::WorldShape WorldShapeNow() const override;

private:
    std::shared_ptr<PhysicsMesh> mesh_;
    std::vector<physics::Triangle> local_;
    // World triangles for the matrix they were made with.
    mutable std::vector<physics::Triangle> world_;
    mutable Matrix4x4 worldMatrix_;
    mutable bool worldValid_ = false;
};

} // namespace engine
