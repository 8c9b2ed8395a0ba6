/*
 * Scrolls a texture by advancing one x offset each frame and writing it to the target that Awake
 * found.
 */
#include "scene_components/effects/MaterialPropertyAnimator.h"

#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

void MaterialPropertyAnimator::Awake() {
    Instance = this;
    targetRenderer = GetComponent<engine::Renderer>();
    if (!targetRenderer) graphic = GetComponent<engine::RawImage>();
}

void MaterialPropertyAnimator::Update() {
    if (!targetRenderer && !graphic) return;
    offsetX += engine::Time::deltaTime() * scrollSpeed / 300.f;
    // Past 1 a whole texture is taken off, so 1.02 goes on as 0.02 without a visible jump on a
    // repeating texture.
    if (offsetX > 1.f) offsetX -= 1.f;
    textureOffset = engine::Vector2(offsetX, offsetY);
    if (targetRenderer) targetRenderer->material()->setMainTextureOffset(textureOffset);
    if (graphic && graphic->material) graphic->material->setMainTextureOffset(textureOffset);
}

} // namespace lh
