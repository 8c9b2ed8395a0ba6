// Anchored-position tweens of UI rectangles.
#include "platform/ui/RectTransformTweens.h"

#include "platform/log/Debug.h"

namespace engine {

Tween DOAnchorPos(RectTransform* target, const Vector2& endValue, float duration) {
    if (!IsAlive(target)) {
        Debug::LogWarning("DOAnchorPos was called on a missing rectangle; no tween was made");
        return Tween();
    }
    // The tween dies with its target before any value is written, so the raw pointer stays valid.
    return Tween::To([target] { return target->anchoredPosition(); },
                     [target](Vector2 v) { target->setAnchoredPosition(v); }, endValue, duration)
        .SetTarget(target);
}

} // namespace engine
