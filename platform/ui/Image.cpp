// Image values that need more than a field.
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Image::setFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(Vector2(sprite->rect.width, sprite->rect.height));
}

} // namespace engine
