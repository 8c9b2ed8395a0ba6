// Recycling and placing the cells of the visible range.
#include "lessons/CellLayout.h"

#include <algorithm>
#include <cstring>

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
    if (keptStand && SlideByOne(first, end)) {
        settled_ = call == calls_;
        destructionsSeen_ = destructions;
        return;
    }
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

bool CellLayout::SlideByOne(int first, int end) {
    // The usual scroll step over cells that all still stand: one index comes in at one end as one
    // leaves at the other, and the leaving cell goes straight to the incoming index (the cell the
    // recycle stack would hand it), which is then placed and bound.
    if (end - first != shownEnd_ - shownFirst_ || first == end) return false;
    int from, to;
    if (first == shownFirst_ + 1) {
        from = shownFirst_;
        to = end - 1;
    } else if (first == shownFirst_ - 1) {
        from = shownEnd_ - 1;
        to = first;
    } else {
        return false;
    }
    engine::Ref<IRecyclingCell>& leaving = CellsByIndex[static_cast<size_t>(from)];
    engine::Ref<IRecyclingCell>& coming = CellsByIndex[static_cast<size_t>(to)];
    IRecyclingCell* cell = leaving.get();
    if (!cell || coming) return false;
    coming = std::move(leaving);
    leaving = nullptr;
    Place(*cell, to);
    CellBound(*cell, to);
    shownFirst_ = first;
    shownEnd_ = end;
    return true;
}

namespace {
// Bit for bit the same: then also the same for the rectangle's nearly-equal test, so the cheap test
// answers first. (A NaN in `wanted` would differ from itself under that test; callers pass none.)
bool SameBits(engine::Vector2 have, engine::Vector2 wanted) {
    return std::memcmp(&have, &wanted, sizeof(engine::Vector2)) == 0;
}

// A recycled cell is already shaped: only a new one is changed (each change re-places its children).
void Shape(engine::RectTransform* rt, engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
           engine::Vector2 sizeDelta) {
    if (!SameBits(rt->anchorMin(), anchorMin) && rt->anchorMin() != anchorMin) rt->setAnchorMin(anchorMin);
    if (!SameBits(rt->anchorMax(), anchorMax) && rt->anchorMax() != anchorMax) rt->setAnchorMax(anchorMax);
    if (!SameBits(rt->pivot(), pivot) && rt->pivot() != pivot) rt->setPivot(pivot);
    if (rt->sizeDelta() != sizeDelta) rt->setSizeDelta(sizeDelta);
}
} // namespace

void CellLayout::Place(IRecyclingCell& cell, int index) const {
    engine::RectTransform* rt = cell.GetTransform();
    if (vertical_) {
        Shape(rt, {0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, rt->sizeDelta().y});
        rt->setAnchoredPosition({0.f, -static_cast<float>(index) * step_.y});
    } else {
        Shape(rt, {0.f, 0.f}, {0.f, 1.f}, {0.f, 0.f}, {rt->sizeDelta().x, 0.f});
        rt->setAnchoredPosition({static_cast<float>(index) * step_.x, 0.f});
    }
}

} // namespace lh
