// The envelope-parent layout of the aspect ratio fitter.
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Puts an aspect ratio fitter on a child, steps a frame and reads the child's rectangle back. The
// first test runs a table of parent shapes, then doubles the parent to see that the child follows
// it. The second picks another mode and expects the child's size to stay as it was.
class Fitters : public lh::test::EngineTest {};

TEST_F(Fitters, EnvelopeParentCoversTheParentAtTheRatio) {
    struct Case {
        const char* name;
        Vector2 parentSize;
        float ratio;
        // At ratio 2 a 1000 by 1000 parent keeps its height and the width grows to 1000 * 2 =
        // 2000; a 2000 by 500 parent keeps its width and the height grows to 2000 / 2 = 1000.
        Vector2 size;
    } cases[] = {
        {"parent taller than the ratio", {1000, 1000}, 2.f, {2000, 1000}},
        {"parent wider than the ratio", {2000, 500}, 2.f, {2000, 1000}},
        {"same shape", {1600, 900}, 16.f / 9.f, {1600, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::CreateUI("Parent");
        static_cast<RectTransform*>(parent->transform())->setSizeDelta(c.parentSize);
        auto* child = GameObject::CreateUI("Child", parent->transform());
        auto* rect = static_cast<RectTransform*>(child->transform());
        // Starts off centre, so the (0, 0) expected below has to come from the layout.
        rect->setAnchoredPosition({30, 40});
        auto* fitter = child->AddComponent<AspectRatioFitter>();
        fitter->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
        fitter->aspectRatio = c.ratio;
        Step(); // set after adding: laid out by the frame's end
        EXPECT_NEAR(rect->rect().width, c.size.x, 0.01f);
        EXPECT_NEAR(rect->rect().height, c.size.y, 0.01f);
        EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));

        static_cast<RectTransform*>(parent->transform())->setSizeDelta(c.parentSize * 2.f);
        // Nothing on the fitter has changed here, so the new size can come only from the parent's
        // resize.
        Step();
        EXPECT_NEAR(rect->rect().width, c.size.x * 2.f, 0.02f) << "follows its parent";
    }
}

TEST_F(Fitters, OtherModesLayNothingOut) {
    auto* parent = GameObject::CreateUI("Parent");
    auto* child = GameObject::CreateUI("Child", parent->transform());
    auto* fitter = child->AddComponent<AspectRatioFitter>();
    fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    fitter->aspectRatio = 3.f;
    Step();
    EXPECT_EQ(static_cast<RectTransform*>(child->transform())->sizeDelta(), Vector2(100, 100));
}

} // namespace
