// A mesh: vertex streams, triangle lists per sub-mesh, bounds and the index format.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"
#include "platform/render/BoneWeight.h"

namespace engine {

// The engine's numbers.
enum class IndexFormat : int32_t { UInt16 = 0, UInt32 = 1 };

class Mesh : public Object {
public:
    static constexpr size_t MaxUInt16Vertices = 65535;

    explicit Mesh(std::string name = "Mesh");
    // A copy with its own data (the instance a MeshFilter hands out).
    std::shared_ptr<Mesh> Clone() const;

    IndexFormat indexFormat() const { return indexFormat_; }
    // Going to 16-bit with more vertices than it can index is refused with an error.
    void setIndexFormat(IndexFormat format);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Refused (error) when 16-bit indices cannot address them all. The bounds stay as they were
    // (the triangle setters recompute them).
    void setVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUv(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    // One per vertex (w is the bitangent's sign), or empty.
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void setTangents(std::vector<Vector4> tangents) { tangents_ = std::move(tangents); }
    // Skinning: weights per vertex, or empty; bind poses per bone.
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void setBoneWeights(std::vector<BoneWeight> weights) { boneWeights_ = std::move(weights); }
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void setBindposes(std::vector<Matrix4x4> poses) { bindposes_ = std::move(poses); }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Growing adds empty sub-meshes; shrinking drops the last ones.
    void setSubMeshCount(int count);
    // Every sub-mesh's triangles, in order.
    std::vector<int> triangles() const;
    // Replaces everything with one sub-mesh; refused as SetTriangles refuses.
    void setTriangles(std::span<const int> triangles);
    // A count that is not a multiple of three, an index outside the vertices or a bad sub-mesh
    // logs an error and changes nothing.
    void SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds = true);
    // Empty, with an error, for a bad sub-mesh.
    std::vector<int> GetTriangles(int submesh) const;

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();
    // Keeps the index format and the bind poses; leaves one empty sub-mesh.
    void Clear();
    // Reorders each sub-mesh's triangles for the vertex cache, then the vertices in the order
    // they are first used (meshoptimizer); every vertex stream follows. Unused vertices go.
    void Optimize();

    // A hint that the mesh is rewritten often; headless it is only remembered.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

private:
    bool ValidTriangles(std::span<const int> triangles, const char* op) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Vector4> tangents_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<int>> subMeshes_;
    Bounds bounds_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    bool dynamic_ = false;
};

} // namespace engine
