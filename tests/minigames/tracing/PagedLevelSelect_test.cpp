// The pager over tagged pages: buttons, label and neighbour pages by the current page, wrapping,
// the fling and the snap at the end of a drag, the arrow keys, a page set beyond the pages, the grid
// refit on an aspect change, the page message.
#include "minigames/tracing/PagedLevelSelect.h"

#include <cmath>

#include "minigames/tracing/LevelPage.h"
#include "platform/input/InputDevice.h"
#include "platform/object/Tags.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using lh::PagedLevelSelect;

// The cast is unchecked, so the object must come from CreateUI, which gives it a RectTransform. Do
// not pass one made with Create.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// MakePager() builds a complete pager and leaves the buttons and the label in the fields, where
// the tests read them. A second call in the same test replaces those fields, and the earlier pager
// has to be deactivated first because pages and dots are looked up by tag.
class Pager : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        // The tags have to be defined before MakePager() puts them on the pages and dots.
        engine::Tags::Define(std::string(PagedLevelSelect::PageTag));
        engine::Tags::Define(std::string(PagedLevelSelect::DotTag));
        camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->gameObject()->setTag(engine::Camera::MainCameraTag);
        camera->setAspect(1.5f);
    }

    // `count` pages of two children each in a content laid out by the page grid, and their dots.
    PagedLevelSelect* MakePager(int count, bool wrap = true) {
        auto* root = GameObject::CreateUI("Pager");
        // The root stays inactive while its parts are wired, so the pager comes to life with its
        // grids, buttons, label and sprites in place.
        root->SetActive(false);
        Rect(root)->setSizeDelta({800, 600});
        auto* scroll = root->AddComponent<engine::ScrollRect>();
        auto* contentObject = GameObject::CreateUI("Content", root->transform());
        RectTransform* content = Rect(contentObject);
        // Anchors and pivot sit at the left middle, so the anchored x is the offset of the row's
        // left edge and moving the row means changing that one number.
        content->setAnchorMin({0, 0.5f});
        content->setAnchorMax({0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({4000, 600});
        scroll->content = content;
        auto* grid = contentObject->AddComponent<engine::GridLayoutGroup>();
        // A single row puts the pages side by side, which makes the distance from one page to the
        // next the cell width plus the spacing.
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        auto* dotRow = GameObject::CreateUI("Dots", root->transform());
        Rect(dotRow)->setSizeDelta({500, 20});
        auto* dotGrid = dotRow->AddComponent<engine::GridLayoutGroup>();
        for (int i = 0; i < count; ++i) {
            auto* page = GameObject::CreateUI("Page" + std::to_string(i), content);
            page->setTag(std::string(PagedLevelSelect::PageTag));
            page->AddComponent<lh::LevelPage>()->index = i;
            for (int c = 0; c < 2; ++c) GameObject::CreateUI("Button", page->transform());
            auto* dot = GameObject::CreateUI("Dot" + std::to_string(i), dotRow->transform());
            dot->setTag(std::string(PagedLevelSelect::DotTag));
            dot->AddComponent<engine::Image>();
        }
        next = GameObject::CreateUI("Next")->AddComponent<engine::Button>();
        previous = GameObject::CreateUI("Previous")->AddComponent<engine::Button>();
        label = GameObject::CreateUI("Label")->AddComponent<engine::Text>();
        auto* pager = root->AddComponent<PagedLevelSelect>();
        pager->pageGrid = grid;
        pager->dotGrid = dotGrid;
        pager->content = content;
        pager->nextButton = next;
        pager->previousButton = previous;
        pager->pageLabel = label;
        pager->activeDotSprite = active;
        pager->inactiveDotSprite = inactive;
        pager->wrapAround = wrap;
        root->SetActive(true);
        // Init is called by hand so that a test can look at buttons, label and dots without
        // stepping a frame.
        pager->Init();
        return pager;
    }
    // A page is shown or hidden through its children and not through its own active flag, so the
    // first child stands for the page.
    static bool ChildrenShown(const PagedLevelSelect* pager, int page) {
        return pager->pages[page]->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    static engine::Image* Dot(const PagedLevelSelect* pager, int i) {
        return pager->dots[i]->GetComponent<engine::Image>();
    }

    engine::Camera* camera = nullptr;
    engine::Button* next = nullptr;
    engine::Button* previous = nullptr;
    engine::Text* label = nullptr;
    // Two separate sprite objects, because the dots are checked by comparing pointers.
    std::shared_ptr<engine::Sprite> active = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> inactive = std::make_shared<engine::Sprite>();
};

// Wrapping is on here, yet with one page neither button can be used. NextPage() then has nowhere
// else to go and still switches from the initial speed to the normal scroll speed.
TEST_F(Pager, OnePageDisablesBothButtons) {
    PagedLevelSelect* pager = MakePager(1);
    EXPECT_FALSE(next->interactable());
    EXPECT_FALSE(previous->interactable());
    EXPECT_EQ(label->text(), "1 / 1");
    EXPECT_EQ(pager->currentSpeed, PagedLevelSelect::InitSpeed);
    pager->NextPage();
    EXPECT_EQ(pager->currentSpeed, pager->scrollSpeed);
}

// Wrapping does not make the last page a neighbour of the first: on page 0 the pages 0 and 1 are
// shown, page 2 is hidden and the previous button is off. One page on, 0, 1 and 2 are all within
// reach and both buttons work.
TEST_F(Pager, ThreePagesOnTheFirstShowItAndItsNeighbour) {
    PagedLevelSelect* pager = MakePager(3);
    EXPECT_TRUE(ChildrenShown(pager, 0));
    EXPECT_TRUE(ChildrenShown(pager, 1));
    EXPECT_FALSE(ChildrenShown(pager, 2));
    EXPECT_FALSE(previous->interactable());
    EXPECT_TRUE(next->interactable());
    EXPECT_EQ(label->text(), "1 / 3");
    EXPECT_EQ(Dot(pager, 0)->sprite, active);
    pager->NextPage();
    EXPECT_TRUE(next->interactable());
    EXPECT_TRUE(previous->interactable());
    EXPECT_TRUE(ChildrenShown(pager, 2));
    EXPECT_EQ(Dot(pager, 0)->sprite, inactive);
    EXPECT_FLOAT_EQ(Dot(pager, 0)->color.a, 0.3f);
    EXPECT_EQ(Dot(pager, 1)->sprite, active);
}

TEST_F(Pager, NextOnTheLastPageWrapsOnlyWhenAsked) {
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        PagedLevelSelect* pager = MakePager(3, wrap);
        pager->currentPage = 2;
        pager->Refresh();
        // Refresh() starts a scroll too, so the flag is cleared here; when it is true below,
        // NextPage() has set it.
        pager->scrolling = false;
        pager->NextPage();
        // From page 2 of 3 the next index would be 3. With wrapping it becomes 0, without it the
        // page stays 2, and the label counts from one in both cases.
        EXPECT_EQ(pager->currentPage, wrap ? 0 : 2);
        EXPECT_TRUE(pager->scrolling); // refreshed either way
        EXPECT_EQ(Dot(pager, 2)->sprite, wrap ? inactive : active);
        EXPECT_EQ(label->text(), wrap ? "1 / 3" : "3 / 3");
        pager->gameObject()->SetActive(false); // its pages and dots are no longer found
    }
}

TEST_F(Pager, EasesUntilTheCurrentPageIsCentred) {
    PagedLevelSelect* pager = MakePager(3);
    pager->NextPage();
    pager->NextPage();
    ASSERT_TRUE(StepUntil([&] { return !pager->scrolling; }));
    // The layout is brought up to date before world positions are read. The scroll ends once it is
    // within SnapDistance, so the page is compared with that tolerance and not exactly.
    engine::Canvas::ForceUpdateCanvases();
    const float centre = pager->transform()->position().x;
    EXPECT_NEAR(pager->pages[2]->transform()->position().x, centre, PagedLevelSelect::SnapDistance);
}

TEST_F(Pager, AFlingPagesOnAndASlowDragSnapsToTheNearestPage) {
    struct Case {
        // A speed of 300 still counts as a slow drag and goes to the nearest page, 2. A speed of
        // 400 is a fling and goes one page from the current page 0, whatever is under the centre:
        // -400 leads to page 1, and +400 would lead before page 0, so it stays there without
        // wrapping.
        float velocity;
        int page;
    } cases[] = {{-400.f, 1}, {-300.f, 2}, {400.f, 0}, {300.f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        PagedLevelSelect* pager = MakePager(3, false);
        // Page 2 under the viewport's centre, page 0 current.
        pager->CenterOn(pager->pages[2]->transform());
        // The target is applied directly, so no frames of easing are needed, and the forced layout
        // then gives OnEndDrag() the world positions it measures.
        pager->content->setAnchoredPosition({pager->targetPosition.x, pager->targetPosition.y});
        engine::Canvas::ForceUpdateCanvases();
        pager->scrollRect->setVelocity({c.velocity, 0});
        pager->OnEndDrag();
        EXPECT_EQ(pager->currentPage, c.page);
        // The left-over speed is cleared, otherwise the scroll rect would go on drifting against
        // the snap.
        EXPECT_EQ(pager->scrollRect->velocity().x, 0.f);
        pager->gameObject()->SetActive(false); // its pages and dots are no longer found
    }
}

TEST_F(Pager, ASlowDragTakesThePagesOwnNumberAndTheFirstOnTies) {
    PagedLevelSelect* pager = MakePager(3, false);
    // The viewport's centre halfway between pages 1 and 2.
    pager->CenterOn(pager->pages[1]->transform());
    const float pitch = pager->pageGrid->cellSize.x + pager->pageGrid->spacing.x;
    // Moving the content left by half the page distance puts the viewport's centre midway between
    // page 1, now half a distance to the left, and page 2, half a distance to the right.
    pager->content->setAnchoredPosition({pager->targetPosition.x - pitch / 2, pager->targetPosition.y});
    engine::Canvas::ForceUpdateCanvases();
    const float centre = pager->transform()->position().x;
    // The two distances must be equal to the last bit, or the next check would test an ordinary
    // nearest page and not a tie.
    ASSERT_EQ(std::abs(pager->pages[1]->transform()->position().x - centre),
              std::abs(pager->pages[2]->transform()->position().x - centre));
    pager->OnEndDrag();
    EXPECT_EQ(pager->currentPage, 1);
    // The page's LevelPage number, not its place in the list.
    pager->pages[1]->GetComponent<lh::LevelPage>()->index = 2;
    // The first drag end settled on page 1, so targetPosition is still that page's and the same
    // shift makes the same tie. Page 1 wins again, but its number now says 2 and that becomes the
    // current page.
    pager->content->setAnchoredPosition({pager->targetPosition.x - pitch / 2, pager->targetPosition.y});
    engine::Canvas::ForceUpdateCanvases();
    pager->OnEndDrag();
    EXPECT_EQ(pager->currentPage, 2);
}

TEST_F(Pager, TheArrowKeysTurnThePagesAndAPageBeyondThemIsClamped) {
    PagedLevelSelect* pager = MakePager(3, false);
    engine::InputDevice::TapKey(engine::KeyCode::RightArrow);
    Step(2);
    EXPECT_EQ(pager->currentPage, 1);
    engine::InputDevice::TapKey(engine::KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(pager->currentPage, 0);
    // Set from outside, as the level select's start page or a dot is.
    pager->currentPage = 7;
    // Refresh() is where the index is brought into range: 7 becomes 2, the last of three pages,
    // and the label follows the corrected value.
    pager->Refresh();
    EXPECT_EQ(pager->currentPage, 2);
    EXPECT_EQ(label->text(), "3 / 3");
}

TEST_F(Pager, AnAspectChangeRefitsBothGrids) {
    PagedLevelSelect* pager = MakePager(2);
    Step(); // Start runs Init once more
    EXPECT_FLOAT_EQ(pager->pageGrid->cellSize.x, 800.f);
    EXPECT_FLOAT_EQ(pager->pageGrid->spacing.x, 240.f);
    // The new viewport size has no effect while the camera's aspect is the same; the next frame
    // keeps the 800 wide cells. Code that resizes the viewport alone cannot count on a refit.
    pager->viewport->setSizeDelta({1000, 500});
    Rect(pager->dotGrid->gameObject())->setSizeDelta({1000, 30});
    Step();
    EXPECT_FLOAT_EQ(pager->pageGrid->cellSize.x, 800.f); // same aspect: no refit
    camera->setAspect(2.f);
    Step();
    // A page cell takes the viewport's size and the spacing is 0.3 of its width: 240 for 800, 300
    // for 1000. A dot cell is as high as its row and 1.2 times as wide, so 30 gives 36.
    EXPECT_FLOAT_EQ(pager->pageGrid->cellSize.x, 1000.f);
    EXPECT_FLOAT_EQ(pager->pageGrid->cellSize.y, 500.f);
    EXPECT_FLOAT_EQ(pager->pageGrid->spacing.x, 300.f);
    EXPECT_FLOAT_EQ(pager->dotGrid->cellSize.x, 36.f);
    EXPECT_FLOAT_EQ(pager->dotGrid->cellSize.y, 30.f);
    EXPECT_FLOAT_EQ(pager->dotGrid->spacing.x, 2.f);
}

TEST_F(Pager, ThePageMessageReachesAReceiverAndNeedsNone) {
    PagedLevelSelect* pager = MakePager(3);
    auto* receiverObject = GameObject::Create("Receiver");
    std::vector<int> got;
    // The receiver registers under the pager's own message name and gets the page index counted
    // from 0, so going forward and back gives 1 and 0.
    receiverObject->AddComponent<engine::MonoBehaviour>()->RegisterIntMessage(std::string(pager->pageMessageName),
                                                                              [&](int page) { got.push_back(page); });
    pager->pageMessageTarget = receiverObject->transform();
    pager->NextPage();
    pager->PreviousPage();
    EXPECT_EQ(got, (std::vector<int>{1, 0}));
    // An object without a receiver for the message must not keep the page from turning.
    pager->pageMessageTarget = GameObject::Create("Deaf")->transform();
    pager->NextPage();
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));
}

TEST_F(Pager, NoPagesWarnsAndDoesNothing) {
    // Init gives the warning. The later calls have no page to turn to or to measure, so the index
    // has to stay 0 and must not become -1 through clamping to an empty list.
    PagedLevelSelect* pager = MakePager(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, PagedLevelSelect::NoPagesWarning));
    pager->NextPage();
    pager->OnEndDrag();
    EXPECT_EQ(pager->currentPage, 0);
    EXPECT_EQ(label->text(), "");
}

} // namespace
