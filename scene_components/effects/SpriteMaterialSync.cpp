// The sprite-rectangle-to-material bridge.
#include "scene_components/effects/SpriteMaterialSync.h"

#include "platform/object/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Application.h"

namespace lh {

// Runs again on every Apply and ResetRect, but keeps sources already found or assigned. A sprite
// renderer takes precedence over an image, and one without a sprite ends the component even if an
// image is present. After false the component is destroyed, so callers must return without
// touching a member.
bool SpriteMaterialSync::Initialize() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (spriteRenderer) {
        if (spriteRenderer->sprite) {
            if (!targetRenderer) targetRenderer = GetComponent<engine::Renderer>();
            usesImage = false;
            return true;
        }
        engine::Object::DestroyImmediate(this);
        return false;
    }
    if (!image) image = GetComponent<engine::Image>();
    if (image) {
        if (!targetRenderer) targetRenderer = GetComponent<engine::Renderer>();
        usesImage = true;
        return true;
    }
    engine::Object::DestroyImmediate(this);
    return false;
}

engine::Material* SpriteMaterialSync::TargetMaterial() const {
    if (usesImage) return image ? image->material.get() : nullptr;
    // The shared material is written, so other renderers using the same one see these values too.
    return targetRenderer ? targetRenderer->sharedMaterial().get() : nullptr;
}

void SpriteMaterialSync::Apply() {
    if (!Initialize()) return;
    const engine::Sprite* sprite = usesImage ? image->sprite.get() : spriteRenderer->sprite.get();
    engine::Material* material = TargetMaterial();
    // An image without a sprite, a sprite without a texture or nothing to write to: nothing to hand over.
    if (!sprite || !sprite->texture || !material) return;
    const auto w = static_cast<float>(sprite->texture->width());
    const auto h = static_cast<float>(sprite->texture->height());
    const engine::Rect& r = sprite->rect;
    // Pixels become fractions of the texture: a sprite 64 wide at x 128 in a texture 256 wide
    // gives 0.5 and 0.25, so the range handed over is 0.5 to 0.75.
    const float x = r.x / w, y = r.y / h, rw = r.width / w, rh = r.height / h;
    material->SetFloat(spriteRectXMin, x);
    material->SetFloat(spriteRectXMax, x + rw);
    material->SetFloat(spriteRectYMin, y);
    material->SetFloat(spriteRectYMax, y + rh);
}

void SpriteMaterialSync::ResetRect() {
    if (!Initialize()) return;
    engine::Material* material = TargetMaterial();
    if (!material) return;
    // The full 0..1 range stands for a sprite that fills its whole texture.
    material->SetFloat(spriteRectXMin, 0.f);
    material->SetFloat(spriteRectXMax, 1.f);
    material->SetFloat(spriteRectYMin, 0.f);
    material->SetFloat(spriteRectYMax, 1.f);
}

void SpriteMaterialSync::OnEnable() {
    if (!Initialize()) return; // removed itself
    Apply();
    // Apply runs Initialize again, which may have destroyed the component, so this is checked
    // before any member is used.
    if (!IsAlive()) return;
    // In play one pass is enough, and disabling stops further Update calls; in the editor the
    // component stays enabled.
    if (!updateContinuously && engine::Application::isPlaying()) setEnabled(false);
}

void SpriteMaterialSync::Update() {
    if (updateContinuously) Apply();
}

} // namespace lh
