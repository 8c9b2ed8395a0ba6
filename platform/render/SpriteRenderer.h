// Draws a sprite on its object: tint, sorting layer by name and the sprite's extent as its bounds.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Bounds localBounds() const override { return sprite ? sprite->bounds() : Bounds{}; }

    std::shared_ptr<Sprite> sprite;
    Color color{1.f, 1.f, 1.f, 1.f};
    std::string sortingLayerName = "Default";
};

} // namespace engine
