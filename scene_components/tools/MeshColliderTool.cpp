// The inside probe and the triangle overlap pass.
#include "scene_components/tools/MeshColliderTool.h"

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/render/MeshFilter.h"
#include "scene_components/tools/TriangleInfo.h"

namespace lh {

void MeshColliderTool::RebuildIfRequested() {
    if (!rebuildMesh) return;
    // Cleared before the build, so one request gives one mesh rather than one per frame.
    rebuildMesh = false;
    BuildTestMesh();
}

void MeshColliderTool::BuildTestMesh() {
    auto mesh = std::make_shared<engine::Mesh>(std::string(testMeshName));
    // Two parallel triangles 0.01 apart in x; the second lists its corners in the reverse order,
    // so the two face opposite ways.
    mesh->setVertices({engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 1), engine::Vector3(0, 1, 0),
                       engine::Vector3(0.01f, 1, 0), engine::Vector3(0.01f, 0, 1), engine::Vector3(0.01f, 0, 0)});
    mesh->setTriangles(testTriangles);
    mesh->RecalculateBounds();
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->setSharedMesh(mesh);
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->setSharedMesh(mesh);
}

void MeshColliderTool::OnDrawGizmos() {
    using engine::Gizmos;
    if (!engine::IsAlive(target)) return;
    const engine::Vector3 origin = transform()->position();
    // From inside a mesh the probe meets the surface from behind, so back faces must count as
    // hits. The setting is shared by physics queries and stays on until the end of this method.
    engine::Physics::queriesHitBackfaces = true;

    const engine::Vector3 direction = engine::Vector3::left();
    engine::Vector3 end;
    if (!engine::Physics::Raycast(origin, direction, probeHit)) {
        Gizmos::color = engine::Color(1.f, 0.f, 0.f, 1.f);
        end = origin + direction.normalized() * 1000.f;
    } else {
        // Leaving through a back face: the origin lies inside the mesh.
        const bool inside = engine::Vector3::Dot(direction, probeHit.normal) >= 0.f;
        // The direction is (-1, 0, 0): a normal of (-1, 0, 0) gives a dot of 1, inside and green;
        // a normal of (1, 0, 0) gives -1, outside and red.
        Gizmos::color = inside ? engine::Color(0.f, 1.f, 0.f, 1.f) : engine::Color(1.f, 0.f, 0.f, 1.f);
        Gizmos::DrawLine(probeHit.point, probeHit.point + probeHit.normal);
        Gizmos::color = engine::Color(1.f, 1.f, 1.f, 1.f);
        end = probeHit.point;
    }
    Gizmos::DrawLine(origin, end);

    auto* targetFilter = target->GetComponent<engine::MeshFilter>();
    if (GetComponent<engine::MeshFilter>() && targetFilter && targetFilter->sharedMesh()) {
        const auto& vertices = targetFilter->sharedMesh()->vertices();
        const std::vector<int> indices = targetFilter->sharedMesh()->triangles();
        engine::Transform* t = target->transform();
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            TriangleInfo tri;
            tri.a = t->TransformPoint(vertices[static_cast<size_t>(indices[i + 2])]);
            tri.b = t->TransformPoint(vertices[static_cast<size_t>(indices[i])]);
            tri.c = t->TransformPoint(vertices[static_cast<size_t>(indices[i + 1])]);
            // Must run before the box is built: it may reorder the corners so that a-b is the
            // longest edge, and it fills the lengths, height and foot used below.
            tri.PointTriangleDistance();
            // The box's z axis follows edge AB and its y axis the altitude, which leaves x across
            // the triangle's plane; the half extents below use that order.
            const engine::Quaternion rotation = engine::Quaternion::LookRotation(tri.edgeAB, tri.edgeAC);
            const engine::Vector3 half(0.025f, tri.height / 2.f, tri.lengthAB / 2.f);
            // Half of AB plus half of the altitude is the middle of the rectangle around the
            // triangle. With a (0, 0, 0), b (0, 0, 4) and c (0, 2, 1), the foot is (0, 0, 1), the
            // centre (0, 1, 2) and the half extents (0.025, 1, 2).
            const engine::Vector3 centre = tri.a + tri.edgeAB / 2.f + (tri.c - tri.foot) / 2.f;
            if (engine::Physics::CheckBox(centre, half, rotation)) {
                Gizmos::color = engine::Color(1.f, 0.f, 0.f, 1.f);
                Gizmos::DrawLine(tri.a, tri.b);
                Gizmos::DrawLine(tri.b, tri.c);
                Gizmos::DrawLine(tri.c, tri.a);
                Gizmos::DrawLine(tri.c, tri.foot);
            } else {
                Gizmos::color = engine::Color(0.f, 1.f, 0.f, 1.f);
            }
        }
    }
    engine::Physics::queriesHitBackfaces = false;
}

} // namespace lh
