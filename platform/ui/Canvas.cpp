// Canvas lookups in the hierarchy.
#include "platform/ui/Canvas.h"

#include "platform/object/GameObject.h"

namespace engine {

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) top = c;
    return const_cast<Canvas*>(top);
}

} // namespace engine
