// Draws the mesh of the MeshFilter on its object.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override {
        auto* filter = GetComponent<MeshFilter>();
        return filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds{};
    }

    // Copied by the clone of a live object (platform/render/RendererCopies.cpp).
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;
};

} // namespace engine
