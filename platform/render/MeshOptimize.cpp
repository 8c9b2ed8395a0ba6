// Mesh::Optimize: the engine's mesh optimisation on meshoptimizer.
#include <meshoptimizer.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshCompaction.h"

namespace engine {

// Works through a temporary mesh because BuildCompacted empties its target before reading the
// source. An empty sub-mesh still adds an empty list, so the later ones keep their numbers. Only
// what compaction rebuilds is moved back; name, index format and bind poses are never touched.
void Mesh::Optimize() {
    std::vector<std::vector<unsigned>> lists;
    lists.reserve(subMeshes_.size());
    for (const auto& s : subMeshes_) {
        std::vector<unsigned> in(s.begin(), s.end()), out(s.size());
        if (!in.empty()) meshopt_optimizeVertexCache(out.data(), in.data(), in.size(), vertices_.size());
        lists.push_back(std::move(out));
    }
    Mesh compact(name());
    detail::BuildCompacted(*this, lists, compact);
    vertices_ = std::move(compact.vertices_);
    normals_ = std::move(compact.normals_);
    uv_ = std::move(compact.uv_);
    tangents_ = std::move(compact.tangents_);
    boneWeights_ = std::move(compact.boneWeights_);
    subMeshes_ = std::move(compact.subMeshes_);
    bounds_ = compact.bounds_;
}

} // namespace engine
