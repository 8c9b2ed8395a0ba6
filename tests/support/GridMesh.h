// A flat n x n grid of quads on the XZ plane, split into a left and a right sub-mesh, whose uv,
// tangents and bone weights are functions of each vertex's position: a test can tell whether
// every stream still follows its vertex after the vertices were reordered or dropped.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace lh::test {

inline engine::Vector2 GridUv(const engine::Vector3& p, int n) { return {p.x / n, p.z / n}; }
inline engine::Vector4 GridTangent(const engine::Vector3& p) { return {1.f, 0.f, p.z, p.x > p.z ? 1.f : -1.f}; }
inline engine::BoneWeight GridWeight(const engine::Vector3& p) {
    engine::BoneWeight w;
    w.boneIndex0 = static_cast<int>(std::lround(p.x));
    w.boneIndex1 = static_cast<int>(std::lround(p.z));
    w.weight0 = 0.75f;
    w.weight1 = 0.25f;
    return w;
}

inline std::shared_ptr<engine::Mesh> MakeGridMesh(int n = 20, std::string name = "Grid") {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    std::vector<engine::Vector3> v;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) v.emplace_back(static_cast<float>(x), 0.f, static_cast<float>(z));
    std::vector<engine::Vector2> uv;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::BoneWeight> weights;
    for (const auto& p : v) {
        uv.push_back(GridUv(p, n));
        tangents.push_back(GridTangent(p));
        weights.push_back(GridWeight(p));
    }
    mesh->setVertices(v);
    mesh->setUv(uv);
    mesh->setTangents(tangents);
    mesh->setBoneWeights(weights);
    mesh->RecalculateNormals();
    std::vector<int> left, right;
    auto at = [n](int x, int z) { return z * (n + 1) + x; };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            auto& list = x < n / 2 ? left : right;
            // Clockwise seen from above (+Y), the engine's front face.
            list.insert(list.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            list.insert(list.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    mesh->setSubMeshCount(2);
    mesh->SetTriangles(left, 0);
    mesh->SetTriangles(right, 1);
    mesh->setBindposes({engine::Matrix4x4::identity(), engine::Matrix4x4::identity()});
    return mesh;
}

inline int TriangleCount(const engine::Mesh& mesh) { return static_cast<int>(mesh.triangles().size() / 3); }

} // namespace lh::test
