// Lays the active child rectangles of its object out in a grid of equal cells, row by row from the
// upper left, in the layout pass that Canvas::ForceUpdateCanvases runs (and after every frame's updates).
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"

namespace engine {

class GridLayoutGroup : public MonoBehaviour {
public:
    // The engine's numbers.
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};

    void LateUpdate() override { SetLayout(); }
    // Places the children now; nothing while disabled or without a RectTransform.
    void SetLayout();
    // The columns the children are laid out in: the fixed count, or as many as fit the width.
    int ColumnCount(int children) const;
    // Every enabled grid of the scene.
    static void LayoutAll();
};

} // namespace engine
