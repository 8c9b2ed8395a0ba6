// Draws each vertex of its mesh as a small sphere with its normal (blue) and tangent (red).
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace lh {

class MeshVertexGizmos : public engine::MonoBehaviour {
public:
    float sphereRadius = 0.05f;
    engine::MeshFilter* meshFilter = nullptr;
    std::shared_ptr<engine::Mesh> mesh;

    // Editor message; called by the editor's gizmo pass (and tests).
    void OnDrawGizmos();
};

} // namespace lh
