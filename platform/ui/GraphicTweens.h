// Tween shortcuts of UI graphics: an alpha fade over the generic fade, owned by the graphic.
#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace engine {

// Fades the graphic's colour alpha to `endValue`; a zero duration lands at the next tween update.
Tween DOFade(Graphic* target, float endValue, float duration);

} // namespace engine
