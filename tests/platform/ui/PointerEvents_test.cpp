// Pointer raycasts over canvases and the events the input module sends from the virtual mouse.
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/PointerFixture.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::PointerDriver;
using engine::Vector2;

// Builds canvases with images, moves a virtual mouse over them and checks what is hit and which
// events follow. Raycast tests compare the list of names under a point, topmost first. Event tests
// compare the shared EventLog, written by images made with a final true argument, with one exact
// string, so the order of events is part of the check. Clearing the log between two actions keeps
// the second expectation short. PointerDriver's click, drag and hover calls need no extra step,
// while separate moves, presses and releases take effect in the next Step.
TEST_F(PointerTest, RaycastOrderAndFilters) {
    // Low holds Back and Front, with FrontChild inside Front; High holds Top. They overlap at the
    // screen centre, so there the undisturbed scene hits all four.
    struct Scene {
        engine::Canvas* low;
        engine::Canvas* high;
        GameObject *back, *front, *frontChild, *top;
    };
    struct Case {
        const char* name;
        // Runs on the finished scene just before the raycast, so each case differs from the basic
        // scene by this one change.
        std::function<void(Scene&)> change;
        std::vector<std::string> hits;
        Vector2 at = PointerTest::Centre;
    };
    const std::vector<Case> cases = {
        {"sort order, then later drawn first", [](Scene&) {}, {"Top", "FrontChild", "Front", "Back"}},
        {"lower sort order goes under",
         [](Scene& s) { s.high->sortingOrder = -1; },
         {"FrontChild", "Front", "Back", "Top"}},
        {"equal sort order: the later canvas on top",
         [](Scene& s) { s.high->sortingOrder = 0; },
         {"Top", "FrontChild", "Front", "Back"}},
        {"sibling order is drawing order",
         [](Scene& s) { s.front->transform()->SetAsFirstSibling(); },
         {"Top", "Back", "FrontChild", "Front"}},
        {"raycast target off",
         [](Scene& s) { s.top->GetComponent<engine::Image>()->raycastTarget = false; },
         {"FrontChild", "Front", "Back"}},
        {"group not blocking raycasts hides its subtree",
         [](Scene& s) { s.front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; },
         {"Top", "Back"}},
        {"a group ignoring its parents takes raycasts again",
         [](Scene& s) {
             // Front's group takes both images out of the raycast. The child's own group then cuts
             // itself loose from it, so FrontChild is hit again while Front stays out.
             s.front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
             s.frontChild->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
         },
         {"Top", "FrontChild", "Back"}},
        {"disabled group does not count",
         [](Scene& s) {
             // Being switched off, the group has no effect, so the result equals that of the
             // unchanged scene.
             auto* g = s.front->AddComponent<engine::CanvasGroup>();
             g->blocksRaycasts = false;
             g->setEnabled(false);
         },
         {"Top", "FrontChild", "Front", "Back"}},
        {"inactive object and its children", [](Scene& s) { s.front->SetActive(false); }, {"Top", "Back"}},
        {"disabled image",
         [](Scene& s) { s.back->GetComponent<engine::Image>()->setEnabled(false); },
         {"Top", "FrontChild", "Front"}},
        {"disabled raycaster",
         [](Scene& s) { s.high->GetComponent<engine::GraphicRaycaster>()->setEnabled(false); },
         {"FrontChild", "Front", "Back"}},
        {"disabled canvas", [](Scene& s) { s.high->setEnabled(false); }, {"FrontChild", "Front", "Back"}},
        {"only rectangles containing the point", [](Scene&) {}, {"Top", "Back"}, {960 + 60, 540}},
        {"outside everything", [](Scene&) {}, {}, {10, 10}},
        {"outside the screen", [](Scene&) {}, {}, {-5, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.low = MakeCanvas("Low", 0);
        s.back = MakeImage("Back", s.low, {300, 300});
        s.front = MakeImage("Front", s.low, {100, 100});
        s.frontChild = MakeImage("FrontChild", s.front, {50, 50});
        s.high = MakeCanvas("High", 5);
        s.top = MakeImage("Top", s.high, {200, 200});
        c.change(s);
        // At 60 pixels right of the centre Front (half width 50) and FrontChild (25) are missed,
        // while Top (100) and Back (150) are still hit.
        EXPECT_EQ(HitsAt(c.at), c.hits);
        // Destroyed at once, not at the end of a frame, since the next case raycasts without a
        // step and would otherwise hit these images as well.
        GameObject::DestroyImmediate(s.low->gameObject());
        GameObject::DestroyImmediate(s.high->gameObject());
    }
}

TEST_F(PointerTest, OverlayCanvasSpansTheScreenAtItsScale) {
    auto* canvas = MakeCanvas("Canvas");
    canvas->setScaleFactor(2.f);
    auto* rt = static_cast<engine::RectTransform*>(canvas->transform());
    // The size is in canvas units, 1920 / 2 by 1080 / 2, while the position stays in screen pixels
    // at the centre.
    EXPECT_EQ(rt->sizeDelta(), Vector2(960, 540));
    EXPECT_EQ(rt->position(), engine::Vector3(960, 540, 0));
    // 50 canvas units right of the centre are 100 screen pixels.
    MakeImage("Item", canvas, {20, 20}, {50, 0});
    // Scaled by 2, the item covers x from 1040 to 1080. The next point, 1010, is where it would
    // lie if the scale were ignored.
    EXPECT_EQ(HitsAt({1060, 540}), std::vector<std::string>{"Item"});
    EXPECT_TRUE(HitsAt({1010, 540}).empty());
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverThePressedObject) {
    auto* canvas = MakeCanvas("Canvas");
    // A is centred at 960 - 200 = 760, and its label lies over that same point, so the click lands
    // on the label first.
    GameObject* a = MakeImage("A", canvas, {100, 100}, {-200, 0}, true);
    MakeImage("Label", a, {50, 20}); // no handler: presses go up to A
    MakeImage("B", canvas, {100, 100}, {200, 0}, true);

    PointerDriver::Click({760, 540});
    // The press is handled before the move in a frame.
    EXPECT_EQ(EventLog::Joined(), "A:down A:enter A:up A:click1");
    EventLog::Clear();

    PointerDriver::MoveTo({760, 540});
    PointerDriver::Press();
    Step();
    // The move and the release fall into one frame. The release already sees B under the pointer,
    // so A gets its up but no click, and the exit and enter come after it.
    PointerDriver::MoveTo({1160, 540}); // no drag handler: moving away is no drag
    PointerDriver::Release();
    Step();
    EXPECT_EQ(EventLog::Joined(), "A:down A:up A:exit B:enter");
}

TEST_F(PointerTest, QuickSecondClickCountsTwo) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas, {100, 100}, {0, 0}, true);
    PointerDriver::Click(Centre);
    // The pointer has not moved, so there is no second enter; the count goes up because the click
    // follows at once.
    PointerDriver::Click(Centre);
    Step(30); // half a second
    // After the pause the count starts again at 1.
    PointerDriver::Click(Centre);
    EXPECT_EQ(EventLog::Joined(), "A:down A:enter A:up A:click1 A:down A:up A:click2 A:down A:up A:click1");
}

TEST_F(PointerTest, DragBeyondTheThresholdEndsWithADropOnTheTarget) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Item", canvas, {100, 100}, {-300, 0}, true);
    MakeImage("Target", canvas, {100, 100}, {300, 0}, true);

    // Four equal moves of 150 pixels go through 810, 960, 1110 and 1260. Item ends at 710, so the
    // first move already leaves it and begins the drag; Target starts at 1210, so only the last
    // one enters it. Each move gives one drag event.
    PointerDriver::Drag({660, 540}, {1260, 540}, 4);
    const std::string expected =
        "Item:down Item:enter Item:exit Item:begin Item:drag Item:drag Item:drag Target:enter Item:drag "
        "Item:up Target:drop(Item) Item:end";
    EXPECT_EQ(EventLog::Joined(), expected);
    // The pointer's data outlives the drag: the press position is kept, while the dragging flag
    // and the dragged object are cleared.
    const engine::PointerEventData* data = module->GetLastPointerEventData(-1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pressPosition, Vector2(660, 540));
    EXPECT_FALSE(data->dragging);
    EXPECT_EQ(data->pointerDrag.get(), nullptr);
}

TEST_F(PointerTest, MovesWithinTheThresholdStayAClick) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Item", canvas, {100, 100}, {0, 0}, true);
    eventSystem->pixelDragThreshold = 10;
    // Moves of 3 pixels reach 9 in all, below the threshold of 10, so no drag begins.
    PointerDriver::Drag(Centre, Centre + Vector2(9, 0), 3);
    EXPECT_EQ(EventLog::Joined(), "Item:down Item:enter Item:up Item:click1");
    EventLog::Clear();
    // Exactly 10 pixels is enough to begin a drag. The item is still under the pointer at release,
    // so it is also its own drop target, and the click counts as the second after the one above.
    PointerDriver::Drag(Centre, Centre + Vector2(10, 0), 1);
    // Released over itself, the dragged object is clicked too, while still marked dragging.
    EXPECT_EQ(EventLog::Joined(), "Item:down Item:begin Item:drag Item:up Item:click2 Item:drop(Item) Item:end");
}

TEST_F(PointerTest, DragDeltaAndDropWithoutTarget) {
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("Item", canvas, {100, 100}, {0, 0});
    // Logs each delta as whole numbers. It handles nothing but drags and the image logs no events
    // itself, so the release adds no entry.
    struct Dragger : engine::MonoBehaviour, engine::IDragHandler {
        void OnDrag(engine::PointerEventData& e) override {
            EventLog::Add(std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
        }
    };
    canvas->transform()->Find("Item")->gameObject()->AddComponent<Dragger>();
    PointerDriver::Drag(Centre, Centre + Vector2(40, -20), 2);
    // The way of (40, -20) in two moves gives half of it each time: the delta is per move, not
    // from the press position.
    EXPECT_EQ(EventLog::Joined(), "20,-10 20,-10");
}

TEST_F(PointerTest, EnterAndExitFollowTheHoveredSet) {
    auto* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeImage("P", canvas, {600, 200}, {0, 0}, true);
    MakeImage("A", parent, {100, 100}, {-200, 0}, true);
    MakeImage("B", parent, {100, 100}, {200, 0}, true);
    // Lists the hovered objects in their stored order, with a question mark for an empty entry.
    auto hovered = [&] {
        std::string out;
        for (auto& go : module->GetLastPointerEventData(-1)->hovered) out += (go ? go->name() : "?") + " ";
        return out;
    };

    PointerDriver::Hover({760, 540});
    EXPECT_EQ(EventLog::Joined(), "A:enter P:enter");
    // The set runs from the innermost object up to the canvas, which is hovered too but logs
    // nothing.
    EXPECT_EQ(hovered(), "A P Canvas ");
    EventLog::Clear();

    PointerDriver::Hover({765, 545}); // same object: nothing new
    PointerDriver::Hover({1160, 540});
    EXPECT_EQ(EventLog::Joined(), "A:exit B:enter");
    // P and Canvas were hovered already, so they keep their places and get no new event; A is
    // taken out and B added at the end.
    EXPECT_EQ(hovered(), "P Canvas B ");
    EventLog::Clear();

    PointerDriver::Hover({960, 540}); // P itself
    // P stays hovered while the pointer is over its child, so coming back to it brings no enter.
    EXPECT_EQ(EventLog::Joined(), "B:exit");
    EventLog::Clear();

    PointerDriver::Hover({10, 10});
    EXPECT_EQ(EventLog::Joined(), "P:exit");
    EXPECT_EQ(hovered(), "");
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(PointerTest, PointerOverGameObjectAndDisabledEventSystems) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage("Button", canvas, {100, 100})->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    PointerDriver::Hover(Centre);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0)); // a finger reads the simulated mouse
    PointerDriver::Hover({10, 10});
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());

    // Back over the button first, so that the false below comes from the disabled event system and
    // not from the pointer's place.
    PointerDriver::Hover(Centre);
    eventSystem->setEnabled(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 0);

    eventSystem->setEnabled(true);
    PointerDriver::Click(Centre);
    // One click, not two: the click made while the system was off is not made up for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ButtonClicksThroughThePointerOnlyWhenInteractable) {
    auto* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("Button", canvas, {200, 80});
    // The text covers the centre, so with its raycast target off the button's own image is what
    // gets hit.
    MakeImage("Text", go, {180, 60})->GetComponent<engine::Image>()->raycastTarget = false;
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), go); // a press selects it

    button->setInteractable(false);
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 1);

    button->setInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    // The group is on the canvas, so it blocks the button while the button's own flag is true
    // again.
    group->interactable = false;
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 1);

    // Interactable again, so the next click can fail to count only because of its mouse button.
    group->interactable = true;
    PointerDriver::Click(Centre, 1); // right button
    EXPECT_EQ(clicks, 1);
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("A", canvas, {100, 100}, {0, 0}, true);
    // Sits on the same object as the logging handler and handles the same event, so the throw
    // happens in the middle of one dispatch.
    struct Thrower : engine::MonoBehaviour, engine::IPointerDownHandler {
        void OnPointerDown(engine::PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    go->AddComponent<Thrower>();
    PointerDriver::Click(Centre);
    // The whole sequence still arrives, from the down event to the click, and the exception's text
    // ends up in the log.
    EXPECT_EQ(EventLog::Joined(), "A:down A:enter A:up A:click1");
    EXPECT_TRUE(log.Contains("boom"));
}

} // namespace
} // namespace lh::test
