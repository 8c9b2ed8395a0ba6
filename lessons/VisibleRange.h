// Which record indices of a recycling list the viewport covers, from the content's position.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/Object.h"
#include "platform/ui/ScrollRect.h"

namespace lh {

class VisibleRange {
public:
    virtual ~VisibleRange() = default;

    float Step = 0.f;
    float ViewportLength = 0.f;
    float ContentLength = 0.f;
    int Count = 0;
    // (first, end): the indices from first up to, not including, end.
    engine::Action<int, int> RangeChanged;

    // first = floor(max(0, position) / Step), end = ceil(min(ContentLength, position +
    // ViewportLength) / Step), both clamped to 0..Count.
    void Refresh();

protected:
    VisibleRange(engine::ScrollRect& scrollRect, bool vertical) : scrollRect_(&scrollRect), vertical_(vertical) {}
    // How far the content has scrolled along the list: y for a vertical list, -x for a horizontal one.
    // Read by kind without a virtual call, as every scrolled frame refreshes the range.
    float Position() const;
    engine::Ref<engine::ScrollRect> scrollRect_;

private:
    bool vertical_;
};

class VerticalVisibleRange final : public VisibleRange {
public:
    explicit VerticalVisibleRange(engine::ScrollRect& scrollRect) : VisibleRange(scrollRect, true) {}
};

class HorizontalVisibleRange final : public VisibleRange {
public:
    explicit HorizontalVisibleRange(engine::ScrollRect& scrollRect) : VisibleRange(scrollRect, false) {}
};

} // namespace lh
