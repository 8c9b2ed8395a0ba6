/*
 * Keeps geometry as parallel vertex streams plus one index list per sub-mesh, and guards the edits
 * that could break the link between them. Indices are checked against the vertices present at that
 * moment, so vertices go in before triangles, and a 32-bit index format before a vertex list too
 * long for 16 bits. A refused edit logs an error and leaves the data as it was. Normals are
 * derived only on request, while the triangle setters also refresh the bounds unless told not to.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) { subMeshes_.resize(1); }

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_shared<Mesh>(name() + " Instance");
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->tangents_ = tangents_;
    m->boneWeights_ = boneWeights_;
    m->bindposes_ = bindposes_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    m->indexFormat_ = indexFormat_;
    return m;
}

void Mesh::setIndexFormat(IndexFormat format) {
    // Only narrowing can fail: 65535 vertices pass, 65536 are refused.
    if (format == IndexFormat::UInt16 && vertices_.size() > MaxUInt16Vertices) {
        Debug::LogError("Mesh " + name() + ": " + std::to_string(vertices_.size()) +
                        " vertices cannot be indexed with 16 bits");
        return;
    }
    indexFormat_ = format;
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
    if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > MaxUInt16Vertices) {
        Debug::LogError("Mesh " + name() + ": " + std::to_string(vertices.size()) +
                        " vertices are too many for 16-bit indices; set the index format to 32 bits first");
        return;
    }
    vertices_ = std::move(vertices);
}

// A negative count is clamped to 0, since the cast to size_t would turn it into a huge size. With
// no sub-meshes left, SetTriangles refuses every index until the count grows again or setTriangles
// puts one back.
void Mesh::setSubMeshCount(int count) { subMeshes_.resize(static_cast<size_t>(std::max(0, count))); }

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::ValidTriangles(std::span<const int> triangles, const char* op) const {
    // An empty list passes both checks, so setting one empties the sub-mesh.
    if (triangles.size() % 3 != 0) {
        Debug::LogError(std::string("Mesh.") + op + ": the index count is not a multiple of 3");
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError(std::string("Mesh.") + op + ": an index refers to a vertex out of bounds");
            return false;
        }
    return true;
}

void Mesh::setTriangles(std::span<const int> triangles) {
    if (!ValidTriangles(triangles, "triangles")) return;
    subMeshes_.assign(1, std::vector<int>(triangles.begin(), triangles.end()));
    RecalculateBounds();
}

void Mesh::SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh.SetTriangles: sub-mesh " + std::to_string(submesh) + " is out of range");
        return;
    }
    if (!ValidTriangles(triangles, "SetTriangles")) return;
    subMeshes_[static_cast<size_t>(submesh)].assign(triangles.begin(), triangles.end());
    if (calculateBounds) RecalculateBounds();
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh.GetTriangles: sub-mesh " + std::to_string(submesh) + " is out of range");
        return {};
    }
    return subMeshes_[static_cast<size_t>(submesh)];
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box:
    // vertices at x = 2 and x = 5 give 2 to 5, not 0 to 5. Vertices that no triangle uses count
    // too.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 &a = vertices_[static_cast<size_t>(s[i])], &b = vertices_[static_cast<size_t>(s[i + 1])],
                          &c = vertices_[static_cast<size_t>(s[i + 2])];
            // The cross product is left unnormalized because its length is twice the triangle's
            // area, which is what gives larger faces more weight. With a at the origin, b = (0, 1,
            // 0) and c = (1, 0, 0), it is (0, 0, -1), length 1 for an area of 0.5.
            Vector3 face = Vector3::Cross(b - a, c - a); // front faces are clockwise: this points out
            for (size_t k = 0; k < 3; ++k) n[static_cast<size_t>(s[i + k])] += face;
        }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    tangents_.clear();
    boneWeights_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds{};
}

} // namespace engine
