// Lookups shared by every graphic.
#include "platform/ui/Graphic.h"

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Finds a graphic's rectangle and the nearest enabled canvas, starting at its own object and going
// upwards; either may come back null.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

} // namespace engine
