// A scroll view for long lists of equal-sized rows or columns: it keeps only the cells that cover
// the viewport (plus the partly visible ones at both ends) and rebinds them as they scroll.
#pragma once

#include <cstdint>
#include <memory>

#include "lessons/IRecyclingCell.h"
#include "lessons/RecyclingListController.h"
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/object/Prefab.h"
#include "platform/ui/ScrollRect.h"

namespace lh {

class RecyclingScrollRect : public engine::ScrollRect {
public:
    static constexpr int32_t VerticalList = 0;
    static constexpr int32_t HorizontalList = 1;

    // Set by the screen: fills a cell for a record index.
    engine::Event<IRecyclingCell&, int> CellBinder;
    // Set by the screen: a cell reported a click.
    engine::Event<IRecyclingCell&, const CellRecordPtr&> CellClicked;
    int32_t Direction = VerticalList;
    // The cell prefab (its root carries the IRecyclingCell) and the size its root rectangle has.
    std::shared_ptr<engine::Prefab> Prototype;
    engine::Vector2 PrototypeSize{0, 0};
    float Spacing = 0.f;
    std::unique_ptr<RecyclingListController> Controller;

    // The prototype's size plus the spacing on both axes; y steps vertical lists, x horizontal ones.
    engine::Vector2 CellStep() const { return cellStep_; }
    void setCellStep(engine::Vector2 step) { cellStep_ = step; }

    // Without a prototype nothing is set up.
    void Start() override;
    void Initialize(int32_t direction, std::shared_ptr<engine::Prefab> prototype, engine::Vector2 prototypeSize,
                    float spacing);
    // Takes every cell back and binds the visible range of `count` records. Sets the list up first
    // when it has not started yet (a screen's Start may run before the list's).
    void ReloadData(int count);
    // Sets the list up unless it is already (its Start, Initialize or a reload did); false without
    // a prototype. A screen that places the content before the list has started calls it first.
    bool SetUpIfNeeded();

private:
    friend class RecyclingListController;
    void SetUp();
    void BindCell(IRecyclingCell& cell, int index) { CellBinder.Raise(cell, index); }
    void ForwardClick(IRecyclingCell& cell, const CellRecordPtr& record) { CellClicked.Raise(cell, record); }
    void OnScrolled(engine::Vector2) {
        if (Controller) Controller->Range().Refresh();
    }

    engine::Vector2 cellStep_{0, 0};
};

} // namespace lh
