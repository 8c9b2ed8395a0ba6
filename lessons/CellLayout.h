// Which cell shows which record index of a recycling list, and where a cell sits: vertical lists
// stack cells down from the top, horizontal ones side by side from the left.
#pragma once

#include <cstdint>
#include <vector>

#include "lessons/IRecyclingCell.h"
#include "platform/events/Action.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"

namespace lh {

class CellPool;

class CellLayout {
public:
    virtual ~CellLayout() = default;

    engine::Action<IRecyclingCell&, int> CellBound;
    // Given to each new cell whose click handler is still empty.
    CellClickHandler CellClicked;

    int Count() const { return count_; }
    // Every slot empties; the pool has taken the cells back already.
    void Reset(int count);
    // Cells outside [first, end) are recycled, every index inside without a cell gets one (recycled
    // first, else from the pool), placed and bound; cells left over go back to the pool.
    void SetVisibleRange(int first, int end);
    IRecyclingCell* CellAt(int index) const;

protected:
    CellLayout(CellPool& pool, engine::Vector2 step, bool vertical) : step_(step), pool_(&pool), vertical_(vertical) {}
    // Vertical: stacked down from the top, stretched across; horizontal: side by side from the left,
    // stretched up. Chosen by kind without a virtual call: every scrolled-in cell is placed.
    void Place(IRecyclingCell& cell, int index) const;
    engine::Vector2 step_;

private:
    // The step by one index within a settled range, without the recycle stack; false when the
    // range moved otherwise (nothing changed then).
    bool SlideByOne(int first, int end);

    CellPool* pool_; // on a child of the scroll rect that owns this layout
    bool vertical_;
    int count_ = 0;
    std::vector<engine::Ref<IRecyclingCell>> CellsByIndex;
    std::vector<engine::Ref<IRecyclingCell>> Recycled; // emptied within each SetVisibleRange
    // The indices that may hold cells: only these are visited when the range moves.
    int shownFirst_ = 0, shownEnd_ = 0;
    // Whether the cells of the range shown last were all placed by one undisturbed call, counted
    // from the object destructions seen when it began.
    bool settled_ = false;
    uint64_t destructionsSeen_ = 0;
    uint64_t calls_ = 0;
};

class VerticalCellLayout final : public CellLayout {
public:
    VerticalCellLayout(CellPool& pool, engine::Vector2 step) : CellLayout(pool, step, true) {}
};

class HorizontalCellLayout final : public CellLayout {
public:
    HorizontalCellLayout(CellPool& pool, engine::Vector2 step) : CellLayout(pool, step, false) {}
};

} // namespace lh
