// The cells of one recycling list: a stack of free cells parked under the pool object, and the
// cells handed out to the list's content. Cells are made only when the stack is empty.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "lessons/IRecyclingCell.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/RectTransform.h"

namespace lh {

class CellPool : public engine::MonoBehaviour {
public:
    static constexpr std::string_view CellPoolName = "CellPool";
    static constexpr std::string_view MissingCellMessage = "The cell prototype has no recycling cell component";

    std::shared_ptr<engine::Prefab> Prototype;
    engine::Ref<engine::RectTransform> Content;

    // Pops a free cell, or makes one from the prototype (throws std::logic_error with
    // MissingCellMessage when the clone has no cell); parents it under the content.
    IRecyclingCell* Get();
    // Parks the cell under the pool; a cell already free is not pushed twice.
    void Return(IRecyclingCell* cell);
    // Every handed-out cell, from the last to the first.
    void ReturnAll();

    int ActiveCount() const { return static_cast<int>(Active.size()); }
    int FreeCount() const { return static_cast<int>(Free.size()); }
    // How many cells this pool has made.
    int MadeCount() const { return made_; }

private:
    std::vector<engine::Ref<IRecyclingCell>> Free;
    std::vector<engine::Ref<IRecyclingCell>> Active;
    int made_ = 0;
};

} // namespace lh
