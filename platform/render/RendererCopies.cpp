// Copy support of the mesh renderer and its filter for the clone of a live object.
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

Component* MeshRenderer::AddCloneTo(GameObject& copy) const { return copy.AddComponent<MeshRenderer>(); }

void MeshRenderer::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& renderer = static_cast<MeshRenderer&>(copy);
    renderer.setSharedMaterials(sharedMaterials());
    renderer.sortingOrder = sortingOrder;
    renderer.sortingLayerID = sortingLayerID;
    renderer.receiveShadows = receiveShadows;
}

Component* MeshFilter::AddCloneTo(GameObject& copy) const { return copy.AddComponent<MeshFilter>(); }

void MeshFilter::CopyFieldsTo(Component& copy, const CloneMap&) const {
    static_cast<MeshFilter&>(copy).setSharedMesh(mesh_);
}

} // namespace engine
