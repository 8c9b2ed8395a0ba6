/*
 * Builds a reversed copy of the object's mesh at start and gives it to the mesh collider, leaving
 * the source mesh as it was. Without a mesh filter or mesh it ends silently; without a collider it
 * logs a warning.
 */
#include "core/MeshColliderBuilder.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lh {

void MeshColliderBuilder::Start() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const engine::Mesh& source = *filter->sharedMesh();
    auto inverted = std::make_shared<engine::Mesh>(source.name());
    // Format and sub-mesh count first: a large mesh needs 32-bit indices before its vertices go in,
    // and each sub-mesh needs its slot.
    inverted->setIndexFormat(source.indexFormat());
    inverted->setSubMeshCount(source.subMeshCount());
    inverted->setVertices(source.vertices());
    std::vector<engine::Vector3> normals = source.normals();
    for (engine::Vector3& n : normals) n = engine::Vector3(-n.x, -n.y, -n.z);
    inverted->setNormals(std::move(normals));
    for (int i = 0; i < source.subMeshCount(); ++i) {
        std::vector<int> triangles = source.GetTriangles(i);
        // Swapping two corners reverses the winding: (0, 1, 2) becomes (1, 0, 2). Writing the
        // bound as t + 2 keeps an empty list from wrapping the unsigned size.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t], triangles[t + 1]);
        inverted->SetTriangles(triangles, i);
    }
    engine::MeshCollider* collider = GetComponent<engine::MeshCollider>();
    if (!collider) {
        engine::Debug::LogWarning(std::string(NoMeshColliderLog) + gameObject()->name());
        return;
    }
    // Set only once a collider is found, so InvertedMesh stays unset on the earlier exits.
    InvertedMesh = inverted;
    collider->setSharedMesh(inverted);
}

} // namespace lh
