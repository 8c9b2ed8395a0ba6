// The grid layout: cells row by row from the upper left by the column constraint, inactive children
// skipped, a disabled grid left alone, and the pass that ForceUpdateCanvases runs.
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Builds a grid with a chosen number of cells, runs the layout and compares the cells' corners
// with positions worked out by hand. MakeGrid fills the shared cells list and Corner reads it by
// index, so a test must build its grid before it asks for a corner. Layout runs either through
// ForceUpdateCanvases or by a direct SetLayout call.
class Grids : public lh::test::EngineTest {
protected:
    // Appends to cells without clearing it, so a test that builds several grids has to empty the
    // list first, or index 0 would still mean the first grid's cell. The constraint is left to the
    // caller.
    GridLayoutGroup* MakeGrid(int children) {
        auto* go = GameObject::CreateUI("Grid");
        static_cast<RectTransform*>(go->transform())->setSizeDelta({350, 300});
        for (int i = 0; i < children; ++i) {
            auto* child = GameObject::CreateUI("Cell" + std::to_string(i), go->transform());
            cells.push_back(static_cast<RectTransform*>(child->transform()));
        }
        auto* grid = go->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        return grid;
    }
    // The cell's upper-left corner in the grid's local space, from the grid's upper-left corner.
    Vector2 Corner(int i) const {
        std::array<Vector3, 4> c;
        cells[i]->GetLocalCorners(c);
        // Local corners are relative to the cell's pivot; adding the local position brings them
        // into the grid's space. Corner 1 is the upper left.
        Vector3 p = cells[i]->localPosition() + c[1];
        auto* grid = static_cast<RectTransform*>(cells[i]->parent());
        Rect r = grid->rect();
        // y is turned round so that it grows downwards, row by row.
        return {p.x - r.x, r.yMax() - p.y};
    }
    std::vector<RectTransform*> cells;
};

TEST_F(Grids, PlacesCellsByTheColumnConstraint) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        // A column step is 100 + 10 = 110 and a row step 50 + 5 = 55. Two columns put cell 4 in
        // row 2, at y 110; one row puts it in column 4, at x 440. In a width of 350 three columns
        // need 320 and four 430, so it lands in column 1, row 1.
        Vector2 fifth; // the upper-left corner of cell 4
    } cases[] = {
        {"fixed columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, {0, 110}},
        {"one fixed row", GridLayoutGroup::Constraint::FixedRowCount, 1, {440, 0}},
        {"as many as fit 350", GridLayoutGroup::Constraint::Flexible, 0, {110, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cells.clear();
        GridLayoutGroup* grid = MakeGrid(5);
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(Corner(0).x, 0, 1e-3f);
        EXPECT_NEAR(Corner(0).y, 0, 1e-3f);
        EXPECT_NEAR(Corner(4).x, c.fifth.x, 1e-3f);
        EXPECT_NEAR(Corner(4).y, c.fifth.y, 1e-3f);
        EXPECT_NEAR(cells[4]->rect().width, 100, 1e-3f);
        EXPECT_NEAR(cells[4]->rect().height, 50, 1e-3f);
    }
}

TEST_F(Grids, SkipsInactiveChildrenAndADisabledGrid) {
    GridLayoutGroup* grid = MakeGrid(3);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    cells[0]->gameObject()->SetActive(false);
    grid->SetLayout();
    // Cell 1 takes the first row as if cell 0 did not exist, and cell 2 follows one step of 55
    // below.
    EXPECT_NEAR(Corner(1).y, 0, 1e-3f);
    EXPECT_NEAR(Corner(2).y, 55, 1e-3f);

    grid->cellSize = {20, 20};
    grid->setEnabled(false);
    Canvas::ForceUpdateCanvases();
    // Still the width from the SetLayout call above; 20 would mean that the pass had laid out the
    // disabled grid.
    EXPECT_NEAR(cells[2]->rect().width, 100, 1e-3f);
}

} // namespace
