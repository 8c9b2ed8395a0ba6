/*
 * Flattens an indexed mesh into local triangles when the mesh is set, and into world triangles
 * when a query asks for the shape. Every setter ends in the PhysicsMesh overload of setSharedMesh,
 * which checks the indices and invalidates the world triangles. WorldShapeNow rebuilds those only
 * after a change of mesh or matrix, and the shape it returns points into this collider's cache, so
 * it must not outlive the collider or be kept across a rebuild.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

// Exact comparison without a tolerance, so even the smallest movement rebuilds the world
// triangles.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    const float* pa = &a.m00;
    const float* pb = &b.m00;
    for (int i = 0; i < 16; ++i)
        if (pa[i] != pb[i]) return false;
    return true;
}

} // namespace

void MeshCollider::setSharedMesh(std::shared_ptr<PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    local_.clear();
    // The matrix may be unchanged while the triangles are new, so comparing matrices alone would
    // keep the old mesh's shape.
    worldValid_ = false;
    physics::ColliderGrid::ShapeChanged(this);
    if (!mesh_) return;
    const auto& v = mesh_->vertices;
    const auto& idx = mesh_->triangles;
    if (idx.size() % 3 != 0)
        Debug::LogWarning("MeshCollider: the triangle list of '" + name() +
                          "' is not a multiple of three; the rest is dropped");
    int dropped = 0;
    // With 7 indices, i takes 0 and 3, and the index at 6 is left out.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        int n = static_cast<int>(v.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        local_.push_back(physics::Triangle{v[a], v[b], v[c]});
    }
    if (dropped > 0)
        Debug::LogWarning("MeshCollider: " + std::to_string(dropped) + " triangle(s) of '" + name() +
                          "' name vertices that do not exist and were dropped");
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(indices);
    setSharedMesh(std::move(mesh));
}

void MeshCollider::setSharedMesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) {
        // The typed null picks the PhysicsMesh overload, which clears the triangles and returns
        // early.
        setSharedMesh(std::shared_ptr<PhysicsMesh>());
        return;
    }
    SetTriangles(mesh->vertices(), mesh->triangles());
}

physics::WorldShape MeshCollider::WorldShapeNow() const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    if (!worldValid_ || !SameMatrix(m, worldMatrix_)) {
        world_.resize(local_.size());
        for (size_t i = 0; i < local_.size(); ++i)
            world_[i] = physics::Triangle{m.MultiplyPoint3x4(local_[i].a), m.MultiplyPoint3x4(local_[i].b),
                                          m.MultiplyPoint3x4(local_[i].c)};
        worldMatrix_ = m;
        worldValid_ = true;
    }
    physics::WorldShape s;
    s.kind = physics::ShapeKind::Mesh;
    s.center = transform()->position();
    s.triangles = &world_;
    s.ComputeAabb();
    return s;
}

} // namespace engine
