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
    ++calls_;
    settled_ = false;
}

IRecyclingCell* CellLayout::CellAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return CellsByIndex[static_cast<size_t>(index)].get();
}

void CellLayout::SetVisibleRange(int first, int end) {
    first = std::clamp(first, 0, count_);
    end = std::clamp(end, first, count_);
    // The cells kept from the range shown last all still stand when that call ran to its end
    // undisturbed and no object has been destroyed since it began: then the indices they hold need
    // no look.
    const uint64_t destructions = engine::Object::destructions();
    const bool keptStand = settled_ && destructions == destructionsSeen_;
    settled_ = false;
    const uint64_t call = ++calls_;
    // Cells exist only inside the range shown last, so only its indices outside the new one are
    // visited: those before the new range, then those after it.
    auto recycle = [this](int from, int to) {
        for (int i = from; i < to; ++i) {
            engine::Ref<IRecyclingCell>& slot = CellsByIndex[static_cast<size_t>(i)];
            if (slot) Recycled.push_back(std::move(slot)); // handles move: no lookup of the object behind
            slot = nullptr;
        }
    };
    recycle(shownFirst_, std::min(shownEnd_, first));
    recycle(std::max(shownFirst_, end), shownEnd_);
    // The indices to fill, in two runs around the kept ones (or one run when those need a look).
    const int keptFirst = std::max(first, shownFirst_), keptEnd = std::min(end, shownEnd_);
    const bool skipKept = keptStand && keptFirst < keptEnd;
    const int runs[2][2] = {{first, skipKept ? keptFirst : end}, {skipKept ? keptEnd : end, end}};
    for (const auto& run : runs) {
        for (int i = run[0]; i < run[1]; ++i) {
            engine::Ref<IRecyclingCell>& slot = CellsByIndex[static_cast<size_t>(i)];
            if (slot) continue;
            if (!Recycled.empty()) {
                slot = std::move(Recycled.back());
                Recycled.pop_back();
            } else {
                IRecyclingCell* made = pool_->Get();
                if (!made->ClickHandler()) made->SetClickHandler(CellClicked);
                slot = made;
            }
            IRecyclingCell* cell = slot.get();
            if (!cell) continue;
            Place(*cell, i);
            CellBound(*cell, i);
        }
    }
    for (engine::Ref<IRecyclingCell>& cell : Recycled) pool_->Return(cell.get());
    Recycled.clear();
    shownFirst_ = first;
    shownEnd_ = end;
    // A call made meanwhile (a binder reloading the list) leaves slots this one did not see.
    settled_ = call == calls_;
    destructionsSeen_ = destructions;
}

namespace {
// A recycled cell is already shaped: only a new one is changed (each change re-places its children).
void Shape(engine::RectTransform* rt, engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
           engine::Vector2 sizeDelta) {
    if (rt->anchorMin() != anchorMin) rt->setAnchorMin(anchorMin);
    if (rt->anchorMax() != anchorMax) rt->setAnchorMax(anchorMax);
    if (rt->pivot() != pivot) rt->setPivot(pivot);
    if (rt->sizeDelta() != sizeDelta) rt->setSizeDelta(sizeDelta);
}
} // namespace

void VerticalCellLayout::Place(IRecyclingCell& cell, int index) const {
    engine::RectTransform* rt = cell.GetTransform();
    Shape(rt, {0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, rt->sizeDelta().y});
    rt->setAnchoredPosition({0.f, -static_cast<float>(index) * step_.y});
}

void HorizontalCellLayout::Place(IRecyclingCell& cell, int index) const {
    engine::RectTransform* rt = cell.GetTransform();
    Shape(rt, {0.f, 0.f}, {0.f, 1.f}, {0.f, 0.f}, {rt->sizeDelta().x, 0.f});
    rt->setAnchoredPosition({static_cast<float>(index) * step_.x, 0.f});
}

} // namespace lh
