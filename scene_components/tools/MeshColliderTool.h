// Debugging aid for a target mesh: probes from its own position along -X whether it stands inside
// the target (a ray that may hit back faces) and draws the target's triangles that overlap other
// colliders. It can also build a thin two-faced test mesh for its own collider.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/object/MonoBehaviour.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Renderer.h"

namespace lh {

class MeshColliderTool : public engine::MonoBehaviour {
public:
    static constexpr std::string_view testMeshName = "Collider Test Mesh";
    static constexpr std::array<int, 6> testTriangles{0, 1, 2, 3, 4, 5};

    engine::Renderer* target = nullptr;
    bool rebuildMesh = false;
    engine::RaycastHit probeHit;

    void Update() override { RebuildIfRequested(); }
    void RebuildIfRequested();
    void BuildTestMesh();
    // Editor message; called by the editor's gizmo pass (and tests).
    void OnDrawGizmos();
    template <class T> static void Swap(T& a, T& b) { std::swap(a, b); }
};

} // namespace lh
