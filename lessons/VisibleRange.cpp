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

void VisibleRange::Refresh() {
    if (Step <= 0.f) return; // a list without a cell size shows nothing
    const float position = Position();
    const float end = std::min(ContentLength, position + ViewportLength);
    // Not negative, so the truncation in ToIndex is the floor.
    const int first = ToIndex(std::max(0.f, position) / Step, Count);
    const int last = ToIndex(std::ceil(end / Step), Count);
    RangeChanged(first, last);
}

float VerticalVisibleRange::Position() const {
    engine::ScrollRect* rect = scrollRect_.get();
    return rect && rect->content ? rect->content->anchoredPosition().y : 0.f;
}

float HorizontalVisibleRange::Position() const {
    engine::ScrollRect* rect = scrollRect_.get();
    return rect && rect->content ? -rect->content->anchoredPosition().x : 0.f;
}

} // namespace lh
