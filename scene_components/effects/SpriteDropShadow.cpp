// Drop shadows for sprites and UI images.
#include "scene_components/effects/SpriteDropShadow.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace lh {

// Appends to the caller's list without clearing it and leaves root itself out, so Start adds its
// own object separately.
void SpriteDropShadow::CollectChildren(engine::Transform* root, std::vector<engine::Transform*>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        out.push_back(child);
        CollectChildren(child, out);
    }
}

void SpriteDropShadow::Start() {
    if (!createShadows) return;
    // Without a material no shadow is made; the flag is cleared and the component stays, unlike
    // after a finished run.
    if (!shadowMaterial) {
        createShadows = false;
        return;
    }
    // The list is complete before the first shadow exists, so no shadow gets a shadow.
    std::vector<engine::Transform*> sources;
    CollectChildren(transform(), sources);
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (engine::Transform* t : sources) objects.emplace_back(t->gameObject());
    objects.emplace_back(gameObject());
    for (auto& source : objects)
        if (engine::GameObject* go = source.get()) CreateShadow(go);
    engine::Object::DestroyImmediate(this);
}

void SpriteDropShadow::CreateShadow(engine::GameObject* source) {
    auto* sprite = source->GetComponent<engine::SpriteRenderer>();
    auto* image = source->GetComponent<engine::Image>();
    // Objects with neither a sprite renderer nor an image get no shadow, so plain grouping nodes
    // in the hierarchy cost nothing.
    if (!sprite && !image) return;
    engine::Transform* from = source->transform();
    auto* shadow = engine::GameObject::Create(source->name() + shadowNameSuffix);
    engine::Transform* t = shadow->transform();
    t->setPosition(from->position());
    t->setRotation(from->rotation());
    // The world scale is written while the shadow has no parent, when local and world scale are
    // the same. Written after SetParent it would be multiplied by the parent's scale: under a
    // source of scale 2 the shadow would come out at 4.
    t->setLocalScale(from->lossyScale());
    t->SetParent(engine::IsAlive(shadowParent) ? shadowParent : from);
    // A source with both components gets only the sprite shadow, since this branch returns before
    // the image is looked at.
    if (sprite) {
        auto* renderer = shadow->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sprite->sprite;
        renderer->sortingOrder = shadowSortingOrder;
        renderer->sortingLayerName = shadowSortingLayer;
        renderer->setMaterial(shadowMaterial);
        return;
    }
    auto* shadowImage = shadow->AddComponent<engine::Image>();
    shadowImage->sprite = image->sprite;
    shadowImage->material = shadowMaterial;
}

} // namespace lh
