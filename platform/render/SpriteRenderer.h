// Draws a sprite on its object: the sprite, a tint colour, the sorting layer by name and the enabled
// switch; its bounds are the sprite's extent about its pivot (rect / pixels per unit) carried by the
// transform.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1.f, 1.f, 1.f, 1.f};
    std::string sortingLayerName = "Default";

    Bounds localBounds() const override { return sprite ? sprite->bounds() : Bounds{}; }

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;
};

} // namespace engine
