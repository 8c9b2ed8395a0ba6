// Vertex, normal and tangent gizmos.
#include "scene_components/tools/MeshVertexGizmos.h"

#include "platform/math/Matrix4x4.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Gizmos.h"

namespace lh {

void MeshVertexGizmos::OnDrawGizmos() {
    using engine::Gizmos;
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshFilter) return;
    if (!mesh) mesh = meshFilter->sharedMesh();
    if (!mesh) return;
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& tangents = mesh->tangents();
    const engine::Matrix4x4 m = transform()->localToWorldMatrix();
    // Normals go through the inverse transpose so they stay normal under non-uniform scale; the
    // lengths that come out are drawn as they are.
    const engine::Matrix4x4 n = m.inverse().transpose();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vector3 p = m.MultiplyPoint3x4(vertices[i]);
        Gizmos::color = engine::Color(0.f, 1.f, 0.f, 1.f);
        Gizmos::DrawSphere(p, sphereRadius);
        if (i < normals.size()) {
            Gizmos::color = engine::Color(0.f, 0.f, 1.f, 1.f);
            Gizmos::DrawLine(p, p + n.MultiplyVector(normals[i]) * 0.5f);
        }
        if (i < tangents.size()) {
            Gizmos::color = engine::Color(1.f, 0.f, 0.f, 1.f);
            const engine::Vector3 t(tangents[i].x, tangents[i].y, tangents[i].z);
            Gizmos::DrawLine(p, p + m.MultiplyVector(t) * 0.5f);
        }
    }
}

} // namespace lh
