/*
 * Checks where a world indicator puts its edge box and its centre pointer, by moving a target,
 * running a frame and reading back the indicator's fields and transforms. Most expected places
 * start as screen pixels: AtScreen turns a pixel into the world point given to the target, and the
 * indicator has to project it back. The first tests share one indicator on an overlay canvas, the
 * later ones change the canvas's render mode. Layouts are read after a Step, because the indicator
 * works them out during the frame.
 */
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"
#include "tests/hub/indicator/WorldIndicatorTest.h"

namespace lh::test {
namespace {

using engine::RenderMode;
using engine::Vector2;
using engine::Vector3;

// B of the edge clamp for the default box of 75 on 1920 x 1080 with the same reference resolution.
constexpr float Bx = (0.999f - 75.f / 1920.f) * 960.f;
// Both are half extents from the screen centre: 0.999 * 960 - 37.5 = 921.54 across and 0.999 * 540
// - 37.5 = 501.96 up. They bound the box's centre, so its outer side ends just short of the
// border.
constexpr float By = (0.999f - 75.f / 1080.f) * 540.f;

class EdgeLayout : public WorldIndicatorTest {
protected:
    void SetUp() override {
        WorldIndicatorTest::SetUp();
        indicator = MakeTarget("Bell", {0, 0, 10});
        Step();
    }
    // Moves the target, runs one frame and returns where the box went. On the overlay canvas that
    // is in pixels, and z tells the cases apart: 1 in view, 0 on the edge.
    Vector3 BoxAt(Vector3 target) {
        indicator->transform()->setPosition(target);
        Step();
        return indicator->edgeRoot->position();
    }
    WorldIndicator* indicator = nullptr;
};

// Out of view, the box lies where the line from the centre to the target leaves the Bx by By
// rectangle. For the far right row the slope is 300 / 4000 = 0.075, so at x = 921.54 the line is
// 69.1 up, well under 501.96, and the right bound decides: about (1881.5, 609.1).
TEST_F(EdgeLayout, TheBoxSitsOnTheTargetInViewAndOnTheEdgeTowardsItOutOfView) {
    struct Row {
        const char* what;
        Vector3 target;
        bool inView;
        Vector3 box; // NaN y: computed from the slope below
    };
    // Far right and a little above: the line from the centre meets the right bound.
    const Vector3 farRight = AtScreen(Cx + 4000.f, Cy + 300.f);
    // All rows go through the same indicator. In the last one the target is 5 to the left and 1
    // up, so the box lands 0.2 * 921.54 = 184.3 above the centre; a plain divide by the negative
    // depth would mirror it to the opposite side.
    const Row rows[] = {
        {"straight ahead", {0, 0, 10}, true, {Cx, Cy, 1.f}},
        {"in view, off centre", AtScreen(400.f, 300.f), true, {400.f, 300.f, 1.f}},
        {"far right, a little above", farRight, false, {Cx + Bx, Cy + Bx * 300.f / 4000.f, 0.f}},
        {"far left, a little below",
         AtScreen(Cx - 4000.f, Cy - 300.f),
         false,
         {Cx - Bx, Cy - Bx * 300.f / 4000.f, 0.f}},
        {"directly above", AtScreen(Cx, Cy + 5000.f), false, {Cx, Cy + By, 0.f}},
        {"directly below", AtScreen(Cx, Cy - 5000.f), false, {Cx, Cy - By, 0.f}},
        // Behind the camera to the right: the box shows on the right, where the target is.
        {"behind, to the right", {5, 0, -5}, false, {Cx + Bx, Cy, 0.f}},
        {"behind, to the left and up", {-5, 1, -5}, false, {Cx - Bx, Cy + Bx * 0.2f, 0.f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Vector3 box = BoxAt(row.target);
        EXPECT_EQ(indicator->onScreen, row.inView);
        EXPECT_EQ(indicator->offscreenLatch, row.inView ? 0 : 1);
        EXPECT_NEAR(box.x, row.box.x, 0.05f);
        EXPECT_NEAR(box.y, row.box.y, 0.05f);
        EXPECT_NEAR(box.z, row.box.z, 1e-4f);
    }
    EXPECT_NEAR(indicator->edgeBounds.x, Bx, 1e-3f);
    EXPECT_NEAR(indicator->edgeBounds.y, By, 1e-3f);
    EXPECT_EQ(indicator->edgeRoot->sizeDelta(), Vector2(75.f, 75.f));
}

TEST_F(EdgeLayout, TheRightHandAllowanceTakesTheBoxOutOfViewBeforeItsHalfWidthReachesTheEdge) {
    BoxAt(AtScreen(100.f, Cy));
    EXPECT_NEAR(indicator->edgeMargin.x, 22.f - 46.08f, 1e-3f);
    EXPECT_EQ(indicator->edgeMargin.y, 0.f);
    const float limit = 1920.f - 37.5f - 24.08f;
    BoxAt(AtScreen(limit - 0.5f, Cy));
    EXPECT_TRUE(indicator->onScreen);
    BoxAt(AtScreen(limit + 0.5f, Cy));
    EXPECT_FALSE(indicator->onScreen);
    // The left and bottom bounds are half the box, the top one has no allowance.
    BoxAt(AtScreen(38.f, Cy));
    EXPECT_TRUE(indicator->onScreen);
    BoxAt(AtScreen(37.f, Cy));
    EXPECT_FALSE(indicator->onScreen);
    BoxAt(AtScreen(Cx, 1080.f - 38.f));
    EXPECT_TRUE(indicator->onScreen);
    BoxAt(AtScreen(Cx, 1080.f - 37.f));
    EXPECT_FALSE(indicator->onScreen);
}

// The side of the centre the target is on is remembered, and only a change is logged. Top and
// right give two lines, moving 10 pixels up gives none, and crossing to the left gives one more
// because the top has not changed.
TEST_F(EdgeLayout, TheEdgeAndSideAreLoggedWhenTheyChangeNotEveryFrame) {
    log.Clear();
    BoxAt(AtScreen(Cx + 4000.f, Cy + 300.f));
    BoxAt(AtScreen(Cx + 4000.f, Cy + 310.f));
    EXPECT_EQ(log.Count(engine::LogType::Log), 2) << log.All();
    EXPECT_TRUE(log.Contains(WorldIndicator::TopEdgeInfo));
    EXPECT_TRUE(log.Contains(WorldIndicator::RightSideInfo));
    BoxAt(AtScreen(Cx - 4000.f, Cy + 300.f));
    EXPECT_TRUE(log.Contains(WorldIndicator::LeftSideInfo));
    EXPECT_EQ(log.Count(engine::LogType::Log), 3);
    // A frame in view forgets the remembered sides, so the next exit logs both again: 3 + 2 = 5.
    BoxAt({0, 0, 10});
    BoxAt(AtScreen(Cx + 4000.f, Cy + 300.f));
    EXPECT_EQ(log.Count(engine::LogType::Log), 5);
}

// For a mode it does not know, the layout skips placing the box and the view test with it: the
// target is now far off to the right, yet onScreen stays true from the frame before. Size and
// colour are applied regardless.
TEST_F(EdgeLayout, AnUnknownRenderModeKeepsTheBoxWhereItWasButStillSizesAndTintsIt) {
    const Vector3 before = BoxAt(AtScreen(400.f, 300.f));
    canvas->renderMode = static_cast<RenderMode>(7);
    indicator->boxSize = {40, 30};
    indicator->boxColor = engine::Color(0.f, 1.f, 0.f, 1.f);
    const Vector3 after = BoxAt(AtScreen(Cx + 4000.f, Cy));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(indicator->onScreen);
    EXPECT_EQ(indicator->edgeRoot->sizeDelta(), Vector2(40.f, 30.f));
    EXPECT_EQ(indicator->edgeBox->color, engine::Color(0.f, 1.f, 0.f, 1.f));
}

TEST_F(EdgeLayout, TheBoxFollowsItsSettings) {
    indicator->showBox = false;
    indicator->raycastTarget = true;
    BoxAt({0, 0, 10});
    EXPECT_FALSE(indicator->edgeBox->enabled());
    EXPECT_TRUE(indicator->edgeBox->raycastTarget);
    EXPECT_EQ(indicator->edgeBox->color, engine::Color(1.f, 1.f, 0.4f, 1.f));
    EXPECT_EQ(indicator->edgeRoot->localScale(), Vector3(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(indicator->distance, 10.f);
    EXPECT_EQ(indicator->distanceWhole, 10);
}

// ---- the camera and world render modes -------------------------------------------------------------

TEST_F(WorldIndicatorTest, OnACameraCanvasTheBoxSitsAtThePlaneDistanceOverThePoint) {
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 20.f;
    // The target is 10 in front of the camera and the canvas plane 20, so a box placed at the
    // target's own depth would miss the expected point.
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(400.f, 300.f));
    Step();
    EXPECT_TRUE(indicator->onScreen);
    const Vector3 expected = camera->ScreenToWorldPoint({400.f, 300.f, 20.f});
    EXPECT_LT((indicator->edgeRoot->position() - expected).magnitude(), 1e-3f);

    indicator->transform()->setPosition(AtScreen(Cx + 4000.f, Cy));
    Step();
    EXPECT_FALSE(indicator->onScreen);
    const Vector3 edge = camera->ScreenToWorldPoint({Cx + Bx, Cy, 20.f});
    EXPECT_LT((indicator->edgeRoot->position() - edge).magnitude(), 1e-2f);
}

TEST_F(WorldIndicatorTest, OnAWorldCanvasTheBoxIsPlacedInTheCanvassOwnUnits) {
    canvas->renderMode = RenderMode::WorldSpace;
    auto* rect = static_cast<engine::RectTransform*>(canvas->transform());
    // Local positions count from the canvas centre: viewport 0.25 is a quarter short of the
    // middle, so the box sits at -0.25 * 800 = -200 and -0.25 * 600 = -150.
    rect->setSizeDelta({800.f, 600.f});
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(480.f, 270.f)); // viewport (0.25, 0.25)
    Step();
    EXPECT_TRUE(indicator->onScreen);
    EXPECT_LT((indicator->edgeRoot->localPosition() - Vector3(-200.f, -150.f, 0.f)).magnitude(), 1e-2f);

    indicator->transform()->setPosition(AtScreen(Cx, Cy + 5000.f));
    Step();
    EXPECT_FALSE(indicator->onScreen);
    // The bound scales with half the canvas height, 300, while the box's share is still taken from
    // 1080 and not from 600: (0.999 - 0.0694) * 300 = 278.9.
    const float by = (0.999f - 75.f / 1080.f) * 300.f;
    EXPECT_LT((indicator->edgeRoot->localPosition() - Vector3(0.f, by, 0.f)).magnitude(), 1e-2f);
}

// ---- the centre pointer --------------------------------------------------------------------------

struct PointerCase {
    const char* name;
    RenderMode mode;
};

class PointerLayout : public WorldIndicatorTest, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerLayout, TheRootStaysAtTheCentreAndTurnsItsUpAxisToTheTarget) {
    canvas->renderMode = GetParam().mode;
    canvas->worldCamera = camera;
    static_cast<engine::RectTransform*>(canvas->transform())->setSizeDelta({1920.f, 1080.f});
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(Cx + 300.f, Cy));
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    Step();
    engine::RectTransform* root = indicator->pointerRoot.get();
    ASSERT_TRUE(root);

    Vector3 centre;
    // Each mode measures the centre differently: in pixels, as a world point at the plane
    // distance, or from the canvas's own origin. Taking the expected centre away leaves an offset
    // that has to be zero whatever the mode.
    switch (GetParam().mode) {
    case RenderMode::ScreenSpaceOverlay: centre = root->position() - Vector3(Cx, Cy, 0.f); break;
    case RenderMode::ScreenSpaceCamera:
        centre = root->position() - camera->ScreenToWorldPoint({Cx, Cy, canvas->planeDistance});
        break;
    case RenderMode::WorldSpace: centre = root->localPosition(); break;
    }
    EXPECT_LT(centre.magnitude(), 1e-3f);
    // Positive angles turn anticlockwise from up, so a target straight to the right gives -90
    // degrees, and turning (0, 1) by that gives (1, 0).
    EXPECT_NEAR(indicator->pointerAngle, -engine::Mathf::PI / 2.f, 1e-4f);
    const Vector3 up = root->localRotation() * Vector3::up();
    EXPECT_NEAR(up.x, 1.f, 1e-4f);
    EXPECT_TRUE(indicator->pointerOnScreen);

    // Above the view, then behind the camera on the left: it points up, then left.
    indicator->transform()->setPosition(AtScreen(Cx, Cy + 5000.f));
    Step();
    EXPECT_NEAR((root->localRotation() * Vector3::up()).y, 1.f, 1e-4f);
    EXPECT_FALSE(indicator->pointerOnScreen);
    // A negative depth flips the signs in a plain projection, which would turn the pointer to the
    // right here; the expected x of -1 rules that out.
    indicator->transform()->setPosition({-5, 0, -5});
    Step();
    EXPECT_NEAR((root->localRotation() * Vector3::up()).x, -1.f, 1e-4f);
    EXPECT_FALSE(indicator->pointerOnScreen);
}

INSTANTIATE_TEST_SUITE_P(WorldIndicator, PointerLayout,
                         testing::Values(PointerCase{"Overlay", RenderMode::ScreenSpaceOverlay},
                                         PointerCase{"Camera", RenderMode::ScreenSpaceCamera},
                                         PointerCase{"World", RenderMode::WorldSpace}),
                         [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// The length is 50 when left alone, which is above 15 and gives a width of 50 / 10 = 5. At 12 the
// width equals the length instead of shrinking to 1.2.
TEST_F(WorldIndicatorTest, TheBarIsATenthOfItsLengthWideAboveFifteenElseSquare) {
    WorldIndicator* indicator = MakeTarget("Bell", {0, 0, 10});
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    indicator->showPointerBar = true;
    indicator->pointerBarColor = engine::Color(1.f, 0.f, 0.f, 1.f);
    Step();
    EXPECT_EQ(indicator->pointerRoot->sizeDelta(), Vector2(50.f, 5.f));
    EXPECT_TRUE(indicator->pointerBar->enabled());
    EXPECT_EQ(indicator->pointerBar->color, engine::Color(1.f, 0.f, 0.f, 1.f));
    indicator->pointerLength = 12.f;
    Step();
    EXPECT_EQ(indicator->pointerRoot->sizeDelta(), Vector2(12.f, 12.f));
    indicator->showPointerBar = false;
    Step();
    EXPECT_FALSE(indicator->pointerBar->enabled());
}

// The first frame, on the overlay canvas, leaves the pointer at the centre and turned right. Once
// the mode is unknown, the target's move above the view no longer changes the direction, while the
// size still follows the new length.
TEST_F(WorldIndicatorTest, OnAnUnknownRenderModeThePointerKeepsItsPlaceButStillTurnsAndSizes) {
    WorldIndicator* indicator = MakeTarget("Bell", AtScreen(Cx + 300.f, Cy));
    indicator->showEdgeIndicator = false;
    indicator->showPointer = true;
    Step();
    const Vector3 before = indicator->pointerRoot->position();
    canvas->renderMode = static_cast<RenderMode>(9);
    indicator->pointerLength = 30.f;
    indicator->transform()->setPosition(AtScreen(Cx, Cy + 5000.f));
    Step();
    EXPECT_EQ(indicator->pointerRoot->position(), before);
    EXPECT_NEAR((indicator->pointerRoot->localRotation() * Vector3::up()).x, 1.f, 1e-4f); // last angle kept
    EXPECT_EQ(indicator->pointerRoot->sizeDelta(), Vector2(30.f, 3.f));
}

// The pointer takes the edge clamp's turn when both measure the same offset from the same centre:
// it must point exactly as a pointer without an edge box does, also where the two centres differ
// (a world canvas stretched by its parent: the clamp uses its rectangle, the pointer its size).
TEST_F(WorldIndicatorTest, APointerBesideAnEdgeBoxTurnsExactlyAsAPointerAlone) {
    struct Case {
        const char* name;
        RenderMode mode;
        bool stretched;
    };
    const Case cases[] = {{"overlay", RenderMode::ScreenSpaceOverlay, false},
                          {"camera", RenderMode::ScreenSpaceCamera, false},
                          {"world", RenderMode::WorldSpace, false},
                          {"stretched world", RenderMode::WorldSpace, true}};
    const Vector3 targets[] = {AtScreen(Cx, Cy + 5000.f),
                               AtScreen(Cx + 4000.f, Cy - 700.f),
                               {-5, 0, -5},
                               {3, -2, -4},
                               AtScreen(Cx + 100.f, Cy)}; // the last in view: no clamp runs
    // Comparing bits is stricter than ==, which takes 0 and -0 as equal.
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    // The stretched case has to stay last: the canvas's anchors are not put back afterwards, so a
    // later case would start with them.
    for (const Case& k : cases) {
        canvas->renderMode = k.mode;
        canvas->worldCamera = camera;
        auto* rect = static_cast<engine::RectTransform*>(canvas->transform());
        rect->setSizeDelta({800.f, 600.f});
        if (k.stretched) {
            auto* frame = engine::GameObject::CreateUI(std::string("Frame ") + k.name);
            static_cast<engine::RectTransform*>(frame->transform())->setSizeDelta({200.f, 100.f});
            rect->SetParent(frame->transform(), false);
            rect->setAnchorMin({0.f, 0.f});
            rect->setAnchorMax({1.f, 1.f});
            rect->setSizeDelta({800.f, 600.f});
            // If both widths came out equal, this case could not tell the clamp's measure from the
            // pointer's, so the test stops here.
            ASSERT_NE(rect->rect().width, rect->sizeDelta().x);
        }
        // The two indicators differ only in the edge box, which MakeTarget switches on and the
        // second one switches off, so a difference in angle can only come from sharing the clamp's
        // turn.
        WorldIndicator* shared = MakeTarget(std::string("Shared ") + k.name, targets[0]);
        shared->showPointer = true;
        WorldIndicator* alone = MakeTarget(std::string("Alone ") + k.name, targets[0]);
        alone->showEdgeIndicator = false;
        alone->showPointer = true;
        for (const Vector3& target : targets) {
            shared->transform()->setPosition(target);
            alone->transform()->setPosition(target);
            Step();
            EXPECT_EQ(bits(shared->pointerAngle), bits(alone->pointerAngle)) << k.name;
            EXPECT_EQ(bits(shared->pointerCos), bits(alone->pointerCos)) << k.name;
            EXPECT_EQ(bits(shared->pointerSin), bits(alone->pointerSin)) << k.name;
        }
        engine::Object::Destroy(shared->gameObject());
        engine::Object::Destroy(alone->gameObject());
        if (k.stretched) rect->SetParent(nullptr, false);
        Step();
    }
}

} // namespace
} // namespace lh::test
