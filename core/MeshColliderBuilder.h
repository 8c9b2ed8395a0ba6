// Makes its object's mesh collider solid from the inside: an inside-out copy of the mesh (each
// sub-mesh's triangles flipped, normals negated) becomes the collider's mesh.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <memory>
#include <string_view>

namespace engine {
class Mesh;
}

namespace lh {

class MeshColliderBuilder : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoMeshColliderLog = "MeshColliderBuilder: the object has no mesh collider: ";

    // The inside-out copy handed to the collider (which keeps only its triangles).
    std::shared_ptr<engine::Mesh> InvertedMesh;

    void Start() override;
};

} // namespace lh
