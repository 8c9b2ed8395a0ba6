// The working parts of one recycling list: its cell pool, layout and visible range, wired together.
#pragma once

#include <memory>

#include "lessons/CellLayout.h"
#include "lessons/VisibleRange.h"
#include "platform/object/Object.h"

namespace lh {

class CellPool;
class RecyclingScrollRect;

class RecyclingListController {
public:
    // Makes the pool object under the list, turns the view to scroll along the list only and
    // anchors the content to the list's start edge.
    explicit RecyclingListController(RecyclingScrollRect& list);
    ~RecyclingListController();

    void ReloadData(int count);

    CellPool& Pool() const { return *pool_; }
    CellLayout& Layout() const { return *layout_; }
    VisibleRange& Range() const { return *range_; }

private:
    engine::Ref<RecyclingScrollRect> list_;
    engine::Ref<CellPool> pool_;
    std::unique_ptr<CellLayout> layout_;
    std::unique_ptr<VisibleRange> range_;
};

} // namespace lh
