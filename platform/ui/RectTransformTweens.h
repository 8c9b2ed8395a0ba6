// Tween shortcuts of UI rectangles: moves of the anchored position, owned by the rectangle.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Moves the anchored position to `endValue` from where it is when the tween starts; on a null or
// destroyed rectangle no tween is made (a warning, and an inactive handle).
Tween DOAnchorPos(RectTransform* target, const Vector2& endValue, float duration);

} // namespace engine
