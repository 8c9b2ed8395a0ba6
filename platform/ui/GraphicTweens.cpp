// The graphic alpha fade.
#include "platform/ui/GraphicTweens.h"

#include "platform/log/Debug.h"
#include "platform/tween/TweenShortcuts.h"

namespace engine {

Tween DOFade(Graphic* target, float endValue, float duration) {
    if (!target) {
        Debug::LogWarning("DOFade was called on a missing graphic; no tween was made");
        return Tween();
    }
    // The accessors hold a Ref instead of the raw pointer and test it on each call, so a tween
    // that outlives its graphic reads 0 and writes nothing.
    Ref<Graphic> graphic(target);
    return DOFade(
        target, [graphic] { return graphic ? graphic->color.a : 0.f; },
        [graphic](float a) {
            if (graphic) graphic->color.a = a;
        },
        endValue, duration);
}

} // namespace engine
