/*
 * Clones in two steps: AddCloneTo puts a fresh SpriteRenderer on the copy and CopyFieldsTo fills
 * it, casting on the precondition that it is given that same type.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"

namespace engine {

Component* SpriteRenderer::AddCloneTo(GameObject& copy) const { return copy.AddComponent<SpriteRenderer>(); }

void SpriteRenderer::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& renderer = static_cast<SpriteRenderer&>(copy);
    renderer.sprite = sprite;
    renderer.color = color;
    renderer.sortingLayerName = sortingLayerName;
    // The clone's slots count as shared, so reading its material() makes a separate copy.
    renderer.setSharedMaterials(sharedMaterials());
    renderer.sortingOrder = sortingOrder;
    renderer.sortingLayerID = sortingLayerID;
}

} // namespace engine
