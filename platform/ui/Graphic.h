// Base of everything a canvas draws: a colour, and whether pointer raycasts may hit it.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/MonoBehaviour.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public MonoBehaviour {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above, or null.
    Canvas* canvas() const;
};

} // namespace engine
