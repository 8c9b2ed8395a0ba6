// The recycling list: the visible range over positions, reloads, the content's length, the bound on
// live cells while scrolling, destroyed cells replaced, clicks forwarded from cells, horizontal lists
// and the demonstration.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "lessons/CellPool.h"
#include "lessons/RecyclingListDemo.h"
#include "lessons/RecyclingScrollRect.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Scrolls lists of numbered records and checks which indices hold a cell, where the cells stand
// and how often they were bound. Initialize gives the direction, prototype, size and spacing,
// ReloadData sets the count, and each later frame or direct Refresh turns the content's position
// into a range of indices. The layout knows the cell of each index, the pool lends cells and takes
// them back, and CellBinder fills a cell as its index comes into view. The fixture's binder notes
// every index in binds, so a test can tell new bindings from cells left in place.
std::shared_ptr<engine::Prefab> CellPrefab(Vector2 size) {
    return std::make_shared<engine::Prefab>("Cell", [size](GameObject& root) {
        root.AddComponent<RectTransform>()->setSizeDelta(size);
        auto* cell = root.AddComponent<DemoCell>();
        cell->Label = GameObject::CreateUI("Label", root.transform())->AddComponent<engine::TextLabel>();
    });
}

class RecyclingListTest : public EngineTest {
protected:
    // A viewport 400 long over cells 40 long with a spacing of 10: a step of 50.
    RecyclingScrollRect* MakeList(int32_t direction = RecyclingScrollRect::VerticalList) {
        GameObject* view = GameObject::CreateUI("List");
        static_cast<RectTransform*>(view->transform())->setSizeDelta({400, 400});
        content = static_cast<RectTransform*>(GameObject::CreateUI("Content", view->transform())->transform());
        RecyclingScrollRect* list = view->AddComponent<RecyclingScrollRect>();
        list->content = content;
        // Unrestricted movement keeps the scroll view from pulling the content back, so the tests
        // can place it before the start or past the end.
        list->movementType = engine::ScrollRect::MovementType::Unrestricted;
        // The 40 lies along the scrolling axis in both directions, which keeps the step at 50.
        const Vector2 size = direction == RecyclingScrollRect::VerticalList ? Vector2{300, 40} : Vector2{40, 300};
        list->Initialize(direction, CellPrefab(size), size, 10.f);
        // The bound text equals the index; Shown relies on it to catch a reused cell that still
        // carries an old record.
        list->CellBinder.Add([this](IRecyclingCell& cell, int index) {
            binds.push_back(index);
            cell.Bind(std::make_shared<const DemoRecord>(std::to_string(index)));
        });
        return list;
    }
    // The indices that hold a cell, each checked to show its own record at its own place.
    std::vector<int> Shown(RecyclingScrollRect* list) {
        std::vector<int> out;
        const bool vertical = list->Direction == RecyclingScrollRect::VerticalList;
        for (int i = 0; i < list->Controller->Layout().Count(); ++i) {
            IRecyclingCell* cell = list->Controller->Layout().CellAt(i);
            // Null means that the index is out of view and has no cell at present.
            if (!cell) continue;
            out.push_back(i);
            auto* record = dynamic_cast<const DemoRecord*>(cell->BoundRecord().get());
            EXPECT_TRUE(record && record->Text == std::to_string(i)) << i;
            const RectTransform* rt = cell->GetTransform();
            EXPECT_EQ(rt->anchorMin(), vertical ? Vector2(0.f, 1.f) : Vector2(0.f, 0.f)) << i;
            EXPECT_EQ(rt->anchorMax(), vertical ? Vector2(1.f, 1.f) : Vector2(0.f, 1.f)) << i;
            EXPECT_EQ(rt->pivot(), vertical ? Vector2(0.f, 1.f) : Vector2(0.f, 0.f)) << i;
            // The anchors span the cross axis, so a size delta of 0 there makes the cell as wide,
            // or as high, as the content.
            EXPECT_EQ(vertical ? rt->sizeDelta().x : rt->sizeDelta().y, 0.f) << i;
            const Vector2 at = rt->anchoredPosition();
            // Upwards is positive, so a vertical list goes down in negative steps: cell 3 lies at
            // -150. A horizontal list counts up to the right.
            EXPECT_EQ(at, vertical ? Vector2(0.f, -50.f * static_cast<float>(i))
                                   : Vector2(50.f * static_cast<float>(i), 0.f))
                << i;
        }
        return out;
    }
    // Both ends are included, and a last below first gives an empty list.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    // For vertical lists. The position alone changes no cells; the list takes it up in the frame
    // stepped here.
    void ScrollTo(float position) {
        content->setAnchoredPosition({0, position});
        Step();
    }

    // Belongs to the list made last: a second MakeList call points it at the new content.
    RectTransform* content = nullptr;
    // Indices in the order they were bound, added to until a test clears them.
    std::vector<int> binds;
};

TEST_F(RecyclingListTest, TheCellsCoverTheVisibleRangeAtEachPosition) {
    RecyclingScrollRect* list = MakeList();
    list->ReloadData(100);
    struct Case {
        float position;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {0.f, Range(0, 7)},                    // end 400 / 50 = 8
        {75.f, Range(1, 9)},                   // first 1, last ceil(475 / 50) = 10
        {4900.f, Range(98, 99)}, {6000.f, {}}, // past the content: first and last clamp to Count
        {-120.f, Range(0, 5)},                 // pulled down: first 0, last ceil(280 / 50)
        {0.f, Range(0, 7)},
    };
    // One list goes through all the positions in turn, so each case also checks the move from the
    // one before, including the return from an empty view. At 4900 the range would end at 5300 /
    // 50 = 106 and is cut to 100.
    for (const Case& c : cases) {
        ScrollTo(c.position);
        EXPECT_EQ(Shown(list), c.cells) << c.position;
    }
}

TEST_F(RecyclingListTest, ReloadingReturnsEveryCellAndSizesTheContentByStepLessOneSpacing) {
    RecyclingScrollRect* list = MakeList();
    list->ReloadData(10);
    // Ten steps of 50 less the spacing after the last cell: 500 - 10 = 490.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 490.f);
    EXPECT_FLOAT_EQ(list->CellStep().y, 50.f);
    EXPECT_EQ(list->Controller->Pool().ActiveCount(), 8);

    binds.clear();
    list->ReloadData(0);
    EXPECT_EQ(list->Controller->Pool().ActiveCount(), 0);
    // The cells are kept for reuse, not destroyed, so the eight shown before are now all free.
    EXPECT_EQ(list->Controller->Pool().FreeCount(), 8);
    EXPECT_TRUE(binds.empty());
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 0.f); // not -10
    Step(2);
    EXPECT_TRUE(binds.empty());

    // A reload binds the visible range again with the cells it already has.
    list->ReloadData(3);
    EXPECT_EQ(binds, (std::vector<int>{0, 1, 2}));
    // MadeCount counts cells ever made: three of the old eight are in use again and none had to be
    // added.
    EXPECT_EQ(list->Controller->Pool().MadeCount(), 8);
}

// Keeps its own tally of indices coming into view and compares it with the binder's calls. A
// missing call or a second one for a cell that stayed in view would make the two maps differ.
TEST_F(RecyclingListTest, ScrollingBackAndForthKeepsFewCellsAndBindsEachIndexOncePerAppearance) {
    RecyclingScrollRect* list = MakeList();
    list->ReloadData(100);
    std::map<int, int> appearances;
    std::vector<int> before = Shown(list);
    for (int i : before) ++appearances[i];
    auto visit = [&](float position) {
        ScrollTo(position);
        std::vector<int> now = Shown(list);
        for (int i : now)
            if (std::find(before.begin(), before.end(), i) == before.end()) ++appearances[i];
        before = now;
        // At most nine cells can show at once, as at position 37, where 437 / 50 rounds up to 9.
        // The bound of 10 leaves one to spare.
        EXPECT_LE(list->Controller->Pool().ActiveCount(), 400 / 50 + 2);
    };
    // Steps of 37 are shorter than a cell's 50 and steps of 53 longer, so the ranges shift by
    // uneven amounts.
    for (float p = 0.f; p <= 4600.f; p += 37.f) visit(p);
    for (float p = 4600.f; p >= 0.f; p -= 53.f) visit(p);
    // Whole steps, one cell in and one out per frame, both ways, from aligned and unaligned starts.
    for (float start : {0.f, 20.f})
        for (int step = 0; step < 30; ++step) visit(start + 50.f * static_cast<float>(step < 15 ? step : 30 - step));

    std::map<int, int> bound;
    for (int i : binds) ++bound[i];
    // Binds was not cleared after ReloadData, so the first visible range is in both maps.
    EXPECT_EQ(bound, appearances);
    EXPECT_LE(list->Controller->Pool().MadeCount(), 400 / 50 + 2);
}

TEST_F(RecyclingListTest, AShownCellDestroyedIsReplacedAtTheNextStepAlsoWhenABinderDestroyedIt) {
    RecyclingScrollRect* list = MakeList();
    list->ReloadData(100);
    ScrollTo(50.f); // cells 1 to 8
    // Valid only for an index in view: without a cell the cast gives null.
    auto cellGameObject = [&](int index) {
        return dynamic_cast<DemoCell*>(list->Controller->Layout().CellAt(index))->gameObject();
    };
    // Destroyed behind the list's back, so the layout has to notice by itself that the cell is
    // gone.
    engine::Object::DestroyImmediate(cellGameObject(4));
    binds.clear();
    ScrollTo(100.f); // cells 2 to 9: 9 comes into view, 4 has lost its cell
    EXPECT_EQ(Shown(list), Range(2, 9));
    // The gap at 4 and the new index 9 are filled in one pass, in ascending order.
    EXPECT_EQ(binds, (std::vector<int>{4, 9}));

    // Destroyed by a binder while the range is being filled, and refreshed again within the same
    // frame (before the destroyed objects are freed).
    list->CellBinder.Add([&](IRecyclingCell&, int index) {
        // Index 10 is the only one to come into view at 150, so cell 6 goes while that very
        // refresh is running.
        if (index == 10) engine::Object::DestroyImmediate(cellGameObject(6));
    });
    content->setAnchoredPosition({0, 150.f}); // cells 3 to 10
    // Called directly instead of through Step, which would end the frame and free the destroyed
    // cell.
    list->Controller->Range().Refresh();
    binds.clear();
    content->setAnchoredPosition({0, 200.f}); // cells 4 to 11
    list->Controller->Range().Refresh();
    EXPECT_EQ(Shown(list), Range(4, 11));
    EXPECT_EQ(binds, (std::vector<int>{6, 11}));
}

// A lookup that found nothing must not be remembered, since the rectangle can be added after the
// cell.
TEST_F(RecyclingListTest, ADemoCellFindsItsRectangleOnceItsTransformTurnsIntoOne) {
    auto* cell = GameObject::Create("Cell")->AddComponent<DemoCell>();
    EXPECT_EQ(cell->GetTransform(), nullptr);
    auto* rect = cell->gameObject()->AddComponent<RectTransform>();
    EXPECT_EQ(cell->GetTransform(), rect);
}

TEST_F(RecyclingListTest, ACellsClickReachesTheListWithItsRecordAndAPrototypeWithoutACellRaises) {
    RecyclingScrollRect* list = MakeList();
    std::vector<std::string> clicks;
    list->CellClicked.Add([&](IRecyclingCell&, const CellRecordPtr& record) {
        clicks.push_back(dynamic_cast<const DemoRecord&>(*record).Text);
    });
    list->ReloadData(5);
    IRecyclingCell* cell = list->Controller->Layout().CellAt(3);
    ASSERT_TRUE(cell && cell->ClickHandler());
    // Calls the handler the list has put on the cell, as the cell itself would on a click.
    cell->ClickHandler()(*cell, cell->BoundRecord());
    EXPECT_EQ(clicks, (std::vector<std::string>{"3"}));

    RecyclingScrollRect* bare = MakeList();
    // The second Initialize swaps the prototype for one that has a rectangle but no cell
    // component; the error comes when ReloadData needs a cell.
    bare->Initialize(
        0, std::make_shared<engine::Prefab>("Plain", [](GameObject& root) { root.AddComponent<RectTransform>(); }),
        {300, 40}, 10.f);
    try {
        bare->ReloadData(5);
        ADD_FAILURE();
    } catch (const std::logic_error& e) { EXPECT_EQ(std::string(e.what()), CellPool::MissingCellMessage); }
}

TEST_F(RecyclingListTest, AHorizontalListPlacesCellsFromTheLeftAndReadsTheNegatedPosition) {
    RecyclingScrollRect* list = MakeList(RecyclingScrollRect::HorizontalList);
    list->ReloadData(100);
    EXPECT_TRUE(list->horizontal);
    EXPECT_FALSE(list->vertical);
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 4990.f);
    // Scrolling right moves the content left, so -75 is read as 75 and shows 1 to 9, the same
    // range as in a vertical list.
    content->setAnchoredPosition({-75.f, 0.f});
    Step();
    EXPECT_EQ(Shown(list), Range(1, 9));
    auto* cell = list->Controller->Layout().CellAt(4)->GetTransform();
    EXPECT_FLOAT_EQ(cell->anchoredPosition().x, 200.f);
}

TEST_F(RecyclingListTest, TheDemonstrationFillsBothListsWithNumberedRecords) {
    RecyclingScrollRect* a = MakeList();
    RecyclingScrollRect* b = MakeList();
    // Takes the fixture's binder off both lists, so the records that Shown finds must come from
    // the demonstration.
    a->CellBinder.Clear();
    b->CellBinder.Clear();
    auto* demo = GameObject::Create("Demo")->AddComponent<RecyclingListDemo>();
    demo->ListA = a;
    demo->ListB = b;
    Step();
    EXPECT_EQ(a->Controller->Layout().Count(), 100);
    EXPECT_EQ(Shown(a), Range(0, 7));
    EXPECT_EQ(Shown(b), Range(0, 7));

    EXPECT_THROW(ArrayRecordSource(std::vector<CellRecordPtr>{}), std::invalid_argument);
    // Indices run from 0 to 99, so 100 is the first one refused.
    EXPECT_THROW(demo->Source->RecordAt(100), std::out_of_range);
}

} // namespace
} // namespace lh::test
