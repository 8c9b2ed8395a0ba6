/*
 * Turns index lists over a source mesh into a self-contained mesh by building one old-to-new
 * vertex table and applying it to the streams and the indices alike. The target is cleared before
 * the source is read, so the two must be different meshes.
 */
#include "platform/render/MeshCompaction.h"

#include <meshoptimizer.h>

#include <cstddef>

namespace engine::detail {
namespace {

template <class T>
std::vector<T> Remapped(const std::vector<T>& stream, size_t vertexCount, const std::vector<unsigned>& remap,
                        size_t kept) {
    // A stream of another length cannot be indexed by the table, so it comes back empty.
    if (stream.size() != vertexCount || kept == 0) return {};
    std::vector<T> out(kept);
    meshopt_remapVertexBuffer(out.data(), stream.data(), vertexCount, sizeof(T), remap.data());
    return out;
}

} // namespace

void BuildCompacted(const Mesh& source, const std::vector<std::vector<unsigned>>& subMeshes, Mesh& out) {
    const size_t vertexCount = static_cast<size_t>(source.vertexCount());
    std::vector<unsigned> all;
    for (const auto& s : subMeshes) all.insert(all.end(), s.begin(), s.end());

    // One remap over every sub-mesh, so vertices shared between sub-meshes stay shared.
    std::vector<unsigned> remap(vertexCount);
    // The table numbers vertices by first use: for four vertices and the indices 3, 1, 0, old 3
    // becomes 0, old 1 stays 1, old 0 becomes 2, and kept is 3.
    const size_t kept =
        vertexCount ? meshopt_optimizeVertexFetchRemap(remap.data(), all.data(), all.size(), vertexCount) : 0;

    out.Clear();
    // The format precedes the vertices, which could otherwise be refused as too many for 16 bits;
    // the vertices precede SetTriangles, which checks indices against them.
    out.setIndexFormat(source.indexFormat());
    out.setVertices(Remapped(source.vertices(), vertexCount, remap, kept));
    out.setNormals(Remapped(source.normals(), vertexCount, remap, kept));
    out.setUv(Remapped(source.uv(), vertexCount, remap, kept));
    out.setTangents(Remapped(source.tangents(), vertexCount, remap, kept));
    out.setBoneWeights(Remapped(source.boneWeights(), vertexCount, remap, kept));
    out.setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        std::vector<int> indices;
        indices.reserve(subMeshes[i].size());
        for (unsigned v : subMeshes[i]) indices.push_back(static_cast<int>(remap[v]));
        out.SetTriangles(indices, static_cast<int>(i), false);
    }
    out.RecalculateBounds();
}

} // namespace engine::detail
