/*
 * Arranges a grid's active child rectangles into rows and columns by pinning each one to the
 * parent's left and top edges. A layout pass first gathers the children that count, then derives
 * the number of columns from the constraint or the available width, and from that turns each
 * child's place in the list into a cell. Nothing is cached, so changed fields take effect at the
 * next pass.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::ColumnCount(int children) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount: return count;
    // Rounds up so that the rows never exceed the count: 7 children in 3 rows give (7 + 2) / 3 = 3
    // columns. No children still gives 1, which keeps the column count usable as a divisor.
    case Constraint::FixedRowCount: return std::max(1, (children + count - 1) / count);
    case Constraint::Flexible: break;
    }
    auto* rt = dynamic_cast<RectTransform*>(transform());
    const float width = rt ? rt->rect().width : 0.f;
    const float step = cellSize.x + spacing.x;
    if (step <= 0.f) return std::max(1, children);
    // The last column needs no spacing after it, so one spacing is added to the width: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small term absorbs
    // rounding just below a whole number.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step)));
}

void GridLayoutGroup::SetLayout() {
    if (!isActiveAndEnabled()) return;
    Transform* parent = transform();
    if (!dynamic_cast<RectTransform*>(parent)) return;
    std::vector<RectTransform*> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(parent->GetChild(i));
        if (child && child->gameObject()->activeSelf()) children.push_back(child);
    }
    const int columns = ColumnCount(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        // The index counts gathered children only, so an inactive child leaves no gap. With 3
        // columns, index 4 lands in column 1, row 1.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, column * (cellSize.x + spacing.x),
                                                   cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, row * (cellSize.y + spacing.y),
                                                   cellSize.y);
    }
}

void GridLayoutGroup::LayoutAll() {
    for (GridLayoutGroup* grid : GameObject::FindObjectsOfType<GridLayoutGroup>()) grid->SetLayout();
}

} // namespace engine
