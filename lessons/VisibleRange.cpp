// The visible range of a recycling list.
#include "lessons/VisibleRange.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {
// Clamped before the conversion, so a far or broken position (NaN) cannot overflow it.
int ToIndex(float value, int count) {
    if (!(value > 0.f)) return 0;
    if (value >= static_cast<float>(count)) return count;
    return static_cast<int>(value);
}
} // namespace

inline float VisibleRange::Position() const {
    engine::ScrollRect* rect = scrollRect_.get();
    engine::RectTransform* content = rect ? rect->content.get() : nullptr;
    if (!content) return 0.f;
    const engine::Vector2 at = content->anchoredPosition();
    return vertical_ ? at.y : -at.x;
}

void VisibleRange::Refresh() {
    if (Step <= 0.f) return; // a list without a cell size shows nothing
    const float position = Position();
    const float end = std::min(ContentLength, position + ViewportLength);
    // Not negative, so the truncation in ToIndex is the floor.
    const int first = ToIndex(std::max(0.f, position) / Step, Count);
    const int last = ToIndex(std::ceil(end / Step), Count);
    RangeChanged(first, last);
}

} // namespace lh
