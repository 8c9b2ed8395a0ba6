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
    explicit VisibleRange(engine::ScrollRect& scrollRect) : scrollRect_(&scrollRect) {}
    // How far the content has scrolled along the list.
    virtual float Position() const = 0;
    engine::Ref<engine::ScrollRect> scrollRect_;
};

class VerticalVisibleRange final : public VisibleRange {
public:
    explicit VerticalVisibleRange(engine::ScrollRect& scrollRect) : VisibleRange(scrollRect) {}

protected:
    float Position() const override;
};

class HorizontalVisibleRange final : public VisibleRange {
public:
    explicit HorizontalVisibleRange(engine::ScrollRect& scrollRect) : VisibleRange(scrollRect) {}

protected:
    float Position() const override;
};

} // namespace lh
