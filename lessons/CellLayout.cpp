// Recycling and placing the cells of the visible range.
#include "lessons/CellLayout.h"

#include <algorithm>

#include "lessons/CellPool.h"
#include "platform/ui/RectTransform.h"

namespace lh {

void CellLayout::Reset(int count) {
    count_ = count;
    CellsByIndex.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
    shownFirst_ = shownEnd_ = 0;
}

IRecyclingCell* CellLayout::CellAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return CellsByIndex[static_cast<size_t>(index)].get();
}

void CellLayout::SetVisibleRange(int first, int end) {
    first = std::clamp(first, 0, count_);
    end = std::clamp(end, first, count_);
    // Cells exist only inside the range shown last, so only its indices outside the new one are visited.
    for (int i = shownFirst_; i < shownEnd_; ++i) {
        if (i >= first && i < end) continue;
        engine::Ref<IRecyclingCell>& slot = CellsByIndex[static_cast<size_t>(i)];
        if (IRecyclingCell* cell = slot.get()) Recycled.push_back(cell);
        slot = nullptr;
    }
    for (int i = first; i < end; ++i) {
        engine::Ref<IRecyclingCell>& slot = CellsByIndex[static_cast<size_t>(i)];
        if (slot) continue;
        IRecyclingCell* cell = nullptr;
        if (!Recycled.empty()) {
            cell = Recycled.back();
            Recycled.pop_back();
        } else {
            cell = pool_->Get();
            if (!cell->ClickHandler()) cell->SetClickHandler(CellClicked);
        }
        Place(*cell, i);
        slot = cell;
        CellBound(*cell, i);
    }
    for (IRecyclingCell* cell : Recycled) pool_->Return(cell);
    Recycled.clear();
    shownFirst_ = first;
    shownEnd_ = end;
}

void VerticalCellLayout::Place(IRecyclingCell& cell, int index) const {
    engine::RectTransform* rt = cell.GetTransform();
    rt->setAnchorMin({0.f, 1.f});
    rt->setAnchorMax({1.f, 1.f});
    rt->setPivot({0.f, 1.f});
    rt->setSizeDelta({0.f, rt->sizeDelta().y});
    rt->setAnchoredPosition({0.f, -static_cast<float>(index) * step_.y});
}

void HorizontalCellLayout::Place(IRecyclingCell& cell, int index) const {
    engine::RectTransform* rt = cell.GetTransform();
    rt->setAnchorMin({0.f, 0.f});
    rt->setAnchorMax({0.f, 1.f});
    rt->setPivot({0.f, 0.f});
    rt->setSizeDelta({rt->sizeDelta().x, 0.f});
    rt->setAnchoredPosition({static_cast<float>(index) * step_.x, 0.f});
}

} // namespace lh
