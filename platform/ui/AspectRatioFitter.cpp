// The envelope-parent layout, as the engine's fitter computes it.
#include "platform/ui/AspectRatioFitter.h"

#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::UpdateRect() {
    if (aspectMode != AspectMode::EnvelopeParent || !(aspectRatio > 0.f)) return;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect) return;
    Vector2 parentSize{0.f, 0.f};
    if (auto* parent = dynamic_cast<RectTransform*>(rect->parent())) parentSize = parent->rect().size();
    rect->setAnchorMin({0.f, 0.f});
    rect->setAnchorMax({1.f, 1.f});
    rect->setAnchoredPosition({0.f, 0.f});
    // The anchors span the parent, so the size delta is what the wanted size exceeds it by.
    Vector2 sizeDelta{0.f, 0.f};
    if (parentSize.y * aspectRatio < parentSize.x) sizeDelta.y = parentSize.x / aspectRatio - parentSize.y;
    else sizeDelta.x = parentSize.y * aspectRatio - parentSize.x;
    rect->setSizeDelta(sizeDelta);
}

} // namespace engine
