// Base of everything a canvas draws: a colour, and whether pointer raycasts may hit it.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/Material.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public MonoBehaviour {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;
    // Shared with whoever set it; null draws with the default UI material.
    std::shared_ptr<Material> material;

    // What the canvas draws with: headless there are no mask modifiers, so the material itself.
    Material* materialForRendering() const { return material.get(); }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above, or null.
    Canvas* canvas() const;
};

} // namespace engine
