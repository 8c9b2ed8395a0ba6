#include "core/MeshInverter.h"

#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <algorithm>
#include <vector>

namespace lh {

void MeshInverter::Start() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    std::shared_ptr<engine::Mesh> mesh = filter->mesh();
    // One list for the whole mesh, as the collapsing setter keeps it: sub-meshes merge into one.
    std::vector<int> triangles = mesh->triangles();
    std::reverse(triangles.begin(), triangles.end());
    mesh->setTriangles(triangles);
    if (engine::MeshCollider* old = GetComponent<engine::MeshCollider>()) engine::Object::DestroyImmediate(old);
    engine::MeshCollider* collider = gameObject()->AddComponent<engine::MeshCollider>();
    collider->setSharedMesh(mesh);
}

} // namespace lh
