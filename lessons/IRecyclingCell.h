// The cell of a recycling list: a component on the cell prefab's root that the list places, binds
// and wires for clicks.
#pragma once

#include <memory>

#include "platform/events/Action.h"

namespace engine {
class RectTransform;
}

namespace lh {

// Base of the records a list shows, so a cell can tell which kind it was handed.
struct CellRecord {
    virtual ~CellRecord() = default;
};
using CellRecordPtr = std::shared_ptr<const CellRecord>;

class IRecyclingCell;
using CellClickHandler = engine::Action<IRecyclingCell&, const CellRecordPtr&>;

class IRecyclingCell {
public:
    virtual ~IRecyclingCell() = default;
    // The cell's rectangle: the list parents and places it.
    virtual engine::RectTransform* GetTransform() = 0;
    // The record the cell shows (the list never asks).
    virtual const CellRecordPtr& BoundRecord() const = 0;
    // Empty until the list has subscribed its forwarder.
    virtual const CellClickHandler& ClickHandler() const = 0;
    virtual void SetClickHandler(CellClickHandler handler) = 0;
    // Called by the screen's binder.
    virtual void Bind(const CellRecordPtr& record) = 0;
};

} // namespace lh
