// Rebuilds a mesh from new sub-mesh index lists over another mesh's vertices, keeping only the
// vertices used, in order of first use, with every vertex stream carried along (meshoptimizer).
#pragma once

#include <vector>

#include "platform/render/Mesh.h"

namespace engine::detail {

// `subMeshes` index `source`'s vertices. `out` gets the source's index format, the used vertices,
// their normals, uv, tangents and bone weights (a stream whose length does not match the vertices
// is dropped), the remapped sub-meshes and fresh bounds; its bind poses are left as they were.
void BuildCompacted(const Mesh& source, const std::vector<std::vector<unsigned>>& subMeshes, Mesh& out);

} // namespace engine::detail
