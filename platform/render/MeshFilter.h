// Holds the mesh a MeshRenderer draws; `mesh` hands out this filter's own copy, `sharedMesh` the asset.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        instanced_ = false;
    }
    // Copies the shared mesh on first access (an empty new mesh when there is none).
    std::shared_ptr<Mesh> mesh() {
        if (!instanced_) {
            mesh_ = mesh_ ? mesh_->Clone() : std::make_shared<Mesh>();
            instanced_ = true;
        }
        return mesh_;
    }
    void setMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        instanced_ = true;
    }

    // Copied by the clone of a live object (platform/render/RendererCopies.cpp): the copy shares the mesh.
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool instanced_ = false;
};

} // namespace engine
