// The scroll view: normalized positions, movement types after a move, inertia and StopMovement,
// scroll bars both ways, drags, the value-changed event, a derived view following its steps, and the
// view's own rectangle after its transform is replaced.
#include "platform/ui/ScrollRect.h"

#include <vector>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollRect;
using engine::Vector2;

// Keeps the bars' handles at a fixed length, as a derived view may.
class FixedHandleView : public ScrollRect {
public:
    void LateUpdate() override {
        ScrollRect::LateUpdate();
        Fix();
    }
    void Rebuild() override {
        ScrollRect::Rebuild();
        Fix();
    }

private:
    void Fix() {
        if (Scrollbar* bar = verticalScrollbar().get()) bar->setSize(0.2f);
    }
};

class ScrollRectTest : public EngineTest {
protected:
    // A 400 x 400 viewport over a content 1000 high, anchored to the top, scrolling vertically.
    template <class View = ScrollRect> View* Make(ScrollRect::MovementType type) {
        GameObject* viewObject = GameObject::CreateUI("View");
        auto* viewRect = static_cast<RectTransform*>(viewObject->transform());
        viewRect->setSizeDelta({400, 400});
        content = static_cast<RectTransform*>(GameObject::CreateUI("Content", viewRect)->transform());
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({0, 1000});
        content->setAnchoredPosition({0, 0});
        View* view = viewObject->AddComponent<View>();
        view->content = content;
        view->horizontal = false;
        view->movementType = type;
        view->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v.y); });
        return view;
    }
    float Y() const { return content->anchoredPosition().y; }

    void Drag(ScrollRect* view, Vector2 from, Vector2 to) {
        engine::PointerEventData data;
        data.position = from;
        view->OnInitializePotentialDrag(data);
        view->OnBeginDrag(data);
        data.position = to;
        view->OnDrag(data);
    }

    RectTransform* content = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollRectTest, AViewWithoutAViewportMeasuresItsOwnRectangleOnceItsTransformTurnsIntoOne) {
    GameObject* plain = GameObject::Create("Plain");
    auto* view = plain->AddComponent<ScrollRect>();
    EXPECT_EQ(view->viewRect(), nullptr);
    auto* rect = plain->AddComponent<RectTransform>();
    EXPECT_EQ(view->viewRect(), rect);
}

TEST_F(ScrollRectTest, NormalizedPositionReadsAndPlacesTheContentAndTheEventFollowsInLateUpdate) {
    ScrollRect* view = Make(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.f); // the top
    Step();
    changes.clear();

    view->setVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(Y(), 600.f); // at once
    EXPECT_TRUE(changes.empty());
    Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0], 0.f);

    view->setNormalizedPosition({0.f, 0.5f});
    EXPECT_FLOAT_EQ(Y(), 300.f);
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 0.5f);
    Step(3);
    EXPECT_EQ(changes.size(), 2u); // once per change, not per frame

    // A content no larger than the viewport reads as at its start.
    content->setSizeDelta({0, 300});
    content->setAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.f);
}

TEST_F(ScrollRectTest, AfterAMovePastTheEndEachMovementTypeHoldsOrReturnsTheContent) {
    struct Case {
        ScrollRect::MovementType type;
        float afterOneFrame; // the content was put at -200, above its top
        float afterTwoSeconds;
    };
    const Case cases[] = {
        {ScrollRect::MovementType::Clamped, 0.f, 0.f},
        {ScrollRect::MovementType::Unrestricted, -200.f, -200.f},
    };
    for (const Case& c : cases) {
        ScrollRect* view = Make(c.type);
        content->setAnchoredPosition({0, -200});
        Step();
        EXPECT_FLOAT_EQ(Y(), c.afterOneFrame);
        Step(120);
        EXPECT_FLOAT_EQ(Y(), c.afterTwoSeconds);
        GameObject::DestroyImmediate(view->gameObject());
    }

    // Elastic springs back over a few frames.
    Make(ScrollRect::MovementType::Elastic);
    content->setAnchoredPosition({0, -200});
    Step();
    EXPECT_LT(Y(), 0.f);
    EXPECT_GT(Y(), -200.f);
    Step(120);
    EXPECT_NEAR(Y(), 0.f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentAndSlowsItUntilStopMovement) {
    // Also in a view that never holds its content back.
    ScrollRect* unrestricted = Make(ScrollRect::MovementType::Unrestricted);
    Step();
    unrestricted->setVelocity({0, 600});
    Step();
    EXPECT_GT(Y(), 0.f);
    EXPECT_LT(unrestricted->velocity().y, 600.f);
    GameObject::DestroyImmediate(unrestricted->gameObject());

    ScrollRect* view = Make(ScrollRect::MovementType::Clamped);
    Step();
    view->setVelocity({0, 600});
    Step();
    const float first = Y();
    EXPECT_GT(first, 0.f);
    EXPECT_LT(view->velocity().y, 600.f);
    Step();
    EXPECT_GT(Y(), first);

    view->StopMovement();
    EXPECT_EQ(view->velocity().y, 0.f);
    const float stopped = Y();
    Step(10);
    EXPECT_EQ(Y(), stopped);

    // Clamped at the far end: the content never passes it.
    view->setVelocity({0, 100000});
    Step(30);
    EXPECT_FLOAT_EQ(Y(), 600.f);
}

TEST_F(ScrollRectTest, AScrollbarShowsTheViewsShareAndPositionAndMovingItMovesTheContent) {
    ScrollRect* view = Make(ScrollRect::MovementType::Clamped);
    Scrollbar* bar = GameObject::CreateUI("Bar")->AddComponent<Scrollbar>();
    view->setVerticalScrollbar(bar);
    Step();
    EXPECT_FLOAT_EQ(bar->size(), 0.4f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);

    bar->setValue(0.25f);
    EXPECT_FLOAT_EQ(Y(), 450.f);
    Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);

    // A bar taken off no longer moves the content.
    view->setVerticalScrollbar(nullptr);
    bar->setValue(1.f);
    EXPECT_FLOAT_EQ(Y(), 450.f);

    // Values are clamped and snap to the steps.
    bar->setNumberOfSteps(5);
    bar->setValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    bar->setValue(7.f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
}

TEST_F(ScrollRectTest, ADerivedViewActsAfterTheBasesLateUpdateAndRebuild) {
    auto* view = Make<FixedHandleView>(ScrollRect::MovementType::Clamped);
    Scrollbar* bar = GameObject::CreateUI("Bar")->AddComponent<Scrollbar>();
    view->setVerticalScrollbar(bar);
    view->Rebuild();
    EXPECT_FLOAT_EQ(bar->size(), 0.2f);
    view->setVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.5f); // the base ran
    EXPECT_FLOAT_EQ(bar->size(), 0.2f);  // and the derived view after it
}

TEST_F(ScrollRectTest, ADragMovesTheContentOnTheEnabledAxisAndPastTheEndOnlyAnElasticViewGives) {
    ScrollRect* clamped = Make(ScrollRect::MovementType::Clamped);
    Drag(clamped, {200, 200}, {230, 350});
    EXPECT_FLOAT_EQ(Y(), 150.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.f); // horizontal is off
    EXPECT_TRUE(clamped->IsDragging());
    Drag(clamped, {200, 200}, {200, 0}); // pulled down past the top
    EXPECT_FLOAT_EQ(Y(), 0.f);
    GameObject::DestroyImmediate(clamped->gameObject());

    ScrollRect* elastic = Make(ScrollRect::MovementType::Elastic);
    Drag(elastic, {200, 200}, {200, 100});
    EXPECT_LT(Y(), 0.f);
    EXPECT_GT(Y(), -100.f); // the rubber gives less than the pull
    engine::PointerEventData up;
    elastic->OnEndDrag(up);
    Step(120);
    EXPECT_NEAR(Y(), 0.f, 0.5f);
}

} // namespace
} // namespace lh::test
