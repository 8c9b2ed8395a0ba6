// Trace shapes: name numbers, the reset, the free line and its widths, the drawn path line, the
// fill routines and the marker highlight.
#include "minigames/tracing/TraceShape.h"

#include <memory>

#include "minigames/tracing/DrawnLine.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/PathGameSession.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/LineRenderer.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::LevelSet;
using lh::TraceGroup;
using lh::TraceShape;
using lh::test::MakeShape;
using lh::test::ShapeParts;

// Checks a shape through its life: what it reads from its name and finds when it wakes, what Start
// does to its markers, and how drawing, filling, highlighting and resetting change it. In the fill
// mode a shape works on its fill image; in the free-line mode it makes a line from the set's
// prefab instead. FreeLineSet therefore has to come before MakeShape, since the shape chooses when
// it wakes. Fills, highlights and animated lines run over frames, so those tests step before they
// look.
class Shapes : public lh::test::TracingTest {
protected:
    // The current set in the free-line mode, with a line prefab unless `withPrefab` is false.
    LevelSet* FreeLineSet(bool withPrefab = true) {
        // The set's own start loads the stored mode over this one, so the tests make their shapes
        // before the first step. The two widths differ, 2 and 0.5, to show which of them a line
        // used.
        return MakeSet(std::string(LevelSet::TracingSetName), [withPrefab](LevelSet& set) {
            set.DrawMode = 1;
            set.FreeLineWidth = 2.f;
            set.BoardLineWidth = 0.5f;
            if (withPrefab)
                set.LinePrefab = std::make_shared<engine::Prefab>("Line", [](GameObject& root) {
                    // The line needs both components. The minimum distance of 0 lets it take two
                    // equal points, which a shape with one waypoint draws.
                    root.AddComponent<engine::LineRenderer>();
                    root.AddComponent<lh::DrawnLine>()->minPointDistance = 0.f;
                });
        });
    }
};

TEST_F(Shapes, TheNameGivesTwoNumbersOrMinusOneWithAWarning) {
    struct Case {
        const char* name;
        int a, b;
        bool warned;
    };
    // Two numbers are needed or neither is kept: "a-7" and "a-x-2" each hold a valid one, yet both
    // fields are -1. In "a--2-5" the second dash is a separator and not a minus sign, so the part
    // between the dashes is empty.
    for (const Case& c : {Case{"label-3-4", 3, 4, false}, Case{"label", -1, -1, true}, Case{"a-x-2", -1, -1, true},
                          Case{"a-7", -1, -1, true}, Case{"a--2-5", -1, -1, true}}) {
        // Cleared for each name, so the count covers only the warnings of this shape.
        log.Clear();
        ShapeParts parts = MakeShape(c.name, nullptr, {{0, 0, 0}});
        EXPECT_EQ(parts.shape->NameNumberA, c.a) << c.name;
        EXPECT_EQ(parts.shape->NameNumberB, c.b) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warned ? 1 : 0) << c.name;
    }
}

TEST_F(Shapes, AwakeFindsTheGroupPathAndEmptyFill) {
    TraceGroup* group = lh::test::MakeGroup("group", 1, true);
    TraceShape* shape = group->Shapes[0].get();
    EXPECT_EQ(shape->Group.get(), group);
    EXPECT_TRUE(shape->Path);
    ASSERT_TRUE(shape->FillImage);
    // The fill is emptied on waking; no frame has run yet.
    EXPECT_EQ(shape->FillImage->fillAmount(), 0.f);
    EXPECT_TRUE(shape->LineAnimator);
    EXPECT_FALSE(shape->Line); // fill mode: no line
}

TEST_F(Shapes, ResetShapeStartsTheShapeOver) {
    TraceGroup* group = lh::test::MakeGroup("group", 1, false);
    TraceShape* shape = group->Shapes[0].get();
    // Start runs here first, so that the state changed below is put back by the reset and not by
    // Start.
    Step();
    shape->Done = true;
    shape->NextWaypoint = 2;
    shape->HideMarkers();
    shape->Path->SetWaypointActive(true, 1);
    shape->FillImage->setFillAmount(0.5f);
    shape->ResetShape();
    EXPECT_FALSE(shape->Done);
    EXPECT_EQ(shape->NextWaypoint, 0);
    // Only the first waypoint shows again; the second, switched on above, is hidden.
    EXPECT_TRUE(shape->Path->Waypoints[0]->gameObject()->activeSelf());
    EXPECT_FALSE(shape->Path->Waypoints[1]->gameObject()->activeSelf());
    EXPECT_TRUE(shape->StartMarker->gameObject()->activeSelf());
    EXPECT_TRUE(shape->EndMarker->gameObject()->activeSelf());
    // The fill runs down over several frames, so it is checked after 30 and not straight after the
    // reset.
    Step(30);
    EXPECT_LE(shape->FillImage->fillAmount(), 0.f);
}

TEST_F(Shapes, ResetShapeDoesNothingOutsidePlayMode) {
    ShapeParts parts = MakeShape("s-0-0", nullptr, {{0, 0, 0}});
    parts.shape->Done = true;
    engine::Application::SetEditorNotPlaying(true);
    // The reset returns early when the editor is not playing, so Done keeps its value.
    parts.shape->ResetShape();
    EXPECT_TRUE(parts.shape->Done);
}

TEST_F(Shapes, TheEndMarkerStaysOffForAnInstantShape) {
    ShapeParts radial = MakeShape("r-0-0", nullptr, {{0, 0, 0}, {1, 0, 0}}, 0);
    ShapeParts instant = MakeShape("i-0-0", nullptr, {{0, 0, 0}}, 2);
    radial.shape->SetMarkersActive(true);
    // The same call gives different results: the instant shape has no stretch to trace, so only
    // its start marker comes on.
    instant.shape->SetMarkersActive(true);
    EXPECT_TRUE(radial.shape->EndMarker->gameObject()->activeSelf());
    EXPECT_FALSE(instant.shape->EndMarker->gameObject()->activeSelf());
    EXPECT_TRUE(instant.shape->StartMarker->gameObject()->activeSelf());
}

TEST_F(Shapes, AFillFromPointEightFiveIsFullAfterEightFramesAndAFullOneStartsNothing) {
    ShapeParts parts = MakeShape("s-0-0", nullptr, {{0, 0, 0}});
    // 0.15 is left to fill. Not yet full after 6 frames but full after 8 means, at an even pace,
    // less than 0.025 and at least 0.01875 per frame.
    parts.fill->setFillAmount(0.85f);
    parts.shape->StartFillIfIncomplete();
    Step(6);
    EXPECT_LT(parts.fill->fillAmount(), 1.f);
    Step(2);
    EXPECT_EQ(parts.fill->fillAmount(), 1.f);
    parts.fill->setFillAmount(1.f);
    parts.shape->StartFillIfIncomplete();
    // Lowered after the call, so that a routine started by mistake would show by raising the fill
    // again.
    parts.fill->setFillAmount(0.5f);
    Step(3);
    EXPECT_EQ(parts.fill->fillAmount(), 0.5f); // no routine was running
}

TEST_F(Shapes, TheHighlightWaitsForTheMarkersAnimator) {
    ShapeParts parts = MakeShape("s-0-0", nullptr, {{0, 0, 0}, {1, 0, 0}});
    auto* startImage = parts.shape->StartMarker->gameObject()->GetComponent<engine::Image>();
    auto* endImage = parts.shape->EndMarker->gameObject()->GetComponent<engine::Image>();
    // Both start at 0, so any change of alpha shows that the highlight has reached that marker.
    startImage->color.a = 0.f;
    endImage->color.a = 0.f;
    auto* animator = parts.shape->StartMarker->gameObject()->AddComponent<engine::Animator>();
    // Called once, before the animator can be used. The routine has to keep waiting, as nothing
    // calls it again after the controller is set.
    parts.shape->Highlight(true);
    Step(3);
    EXPECT_EQ(startImage->color.a, 0.f); // no controller: not initialised
    EXPECT_EQ(endImage->color.a, 0.f);   // waits behind the start marker
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(std::string(TraceShape::MarkerHighlightParameter),
                             engine::AnimatorControllerParameterType::Bool);
    controller->AddState("Idle", 1.f);
    // The controller now has the flag and a state to run, so the animator becomes ready and the
    // routine goes on to both markers within two frames.
    animator->setRuntimeAnimatorController(controller);
    Step(2);
    EXPECT_EQ(startImage->color.a, 1.f);
    EXPECT_TRUE(animator->GetBool(TraceShape::MarkerHighlightParameter));
    EXPECT_EQ(endImage->color.a, 1.f); // no animator: coloured without the flag
}

TEST_F(Shapes, AnInstantOneWaypointShapeDrawsALineOfTwoEqualPoints) {
    FreeLineSet();
    ShapeParts parts = MakeShape("s-0-0", nullptr, {{2, 3, 0}}, 2);
    ASSERT_TRUE(parts.shape->Line);
    // The line takes the place of the fill image, so the image is switched off.
    EXPECT_FALSE(parts.fill->enabled());
    EXPECT_EQ(parts.shape->Line->transform()->localPosition().z, TraceShape::FreeLineDepth);
    // Without animation the whole line is drawn within the call, so no step is needed before the
    // points are read.
    parts.shape->DrawPathLine(false, nullptr);
    const auto& points = parts.shape->Line->points();
    // A line needs two points to be drawn, so the single waypoint is added twice.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], points[1]);
    EXPECT_NEAR(points[0].x, 2.f, 1e-4f);
}

TEST_F(Shapes, AnAnimatedPathLineGrowsAndRaisesItsEvent) {
    FreeLineSet();
    ShapeParts parts = MakeShape("s-0-0", nullptr, {{0, 0, 0}, {1, 0, 0}});
    int completed = 0;
    // The event outlives the drawing, since it is a local of the test and the shape is given only
    // its address.
    engine::UnityEvent<> done;
    done.AddListener(engine::Action<>([&completed] { ++completed; }));
    parts.shape->DrawPathLine(true, &done);
    // The event comes when the line is complete, so reaching it within 100 frames also shows that
    // the routine ends.
    EXPECT_TRUE(StepUntil([&] { return completed == 1; }, 100));
    EXPECT_GE(parts.shape->Line->get_PointCount(), 2);
}

TEST_F(Shapes, TheFreeLineWidthFollowsPictureBoardOrCustomText) {
    FreeLineSet();
    // A level: the group's picture, times the free-line width.
    auto* level = GameObject::Create("Level");
    // Inactive until the picture exists, since the group looks for it when it wakes.
    level->SetActive(false);
    auto* levelGroup = level->AddComponent<TraceGroup>();
    GameObject::Create(std::string(TraceGroup::PictureChildName), level->transform())
        ->transform()
        ->setLocalScale({3, 4, 0});
    level->SetActive(true);
    ShapeParts inLevel = MakeShape("s-0-0", level->transform(), {{0, 0, 0}});
    (void)levelGroup;
    // The width grows with the length of the scale vector: (3, 4, 0) has length 5, times 2 gives
    // 10.
    EXPECT_FLOAT_EQ(inLevel.shape->Line->width, 5.f * 2.f);

    // A board: the builder's first group, times the board width.
    auto* builder = GameObject::Create("Board")->AddComponent<lh::LevelBuilder>();
    auto* piece = GameObject::Create("A", builder->transform());
    piece->transform()->setLocalScale({0, 6, 8});
    // The builder's list is filled by hand and before the shape is made, because the shape works
    // out its width when it wakes.
    builder->Groups.emplace_back(piece->AddComponent<TraceGroup>());
    ShapeParts onBoard = MakeShape("s-0-0", piece->transform(), {{0, 0, 0}});
    // (0, 6, 8) has length 10, times the board width of 0.5 gives 5.
    EXPECT_FLOAT_EQ(onBoard.shape->Line->width, 10.f * 0.5f);

    // Custom text: the group above the shape, times the board width.
    GameObject::Create("Session")->AddComponent<lh::PathGameSession>();
    auto* typed = GameObject::Create("Typed");
    typed->transform()->setLocalScale({0, 0, 2});
    typed->AddComponent<TraceGroup>();
    ShapeParts inText = MakeShape("s-0-0", typed->transform(), {{0, 0, 0}});
    // The builder from above is still in the scene, yet the width comes from the typed group:
    // length 2 times 0.5 gives 1.
    EXPECT_FLOAT_EQ(inText.shape->Line->width, 2.f * 0.5f);
}

TEST_F(Shapes, WithoutALinePrefabTheFreeLineModeMakesNoLineAndWarnsOnce) {
    FreeLineSet(false);
    ShapeParts first = MakeShape("s-0-0", nullptr, {{0, 0, 0}});
    ShapeParts second = MakeShape("s-1-0", nullptr, {{0, 0, 0}});
    EXPECT_FALSE(first.shape->Line);
    EXPECT_FALSE(second.shape->Line);
    // Two shapes lack the prefab but there is one warning, so the log does not fill up with a line
    // for every shape.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    // Has to return without touching the line, which is null here.
    first.shape->DrawPathLine(false, nullptr); // nothing to draw on
}

TEST_F(Shapes, StartHandsTheMarkersToTheShapesParentOnTop) {
    auto* figure = GameObject::Create("Figure");
    ShapeParts parts = MakeShape("s-0-0", figure->transform(), {{0, 0, 0}, {1, 0, 0}});
    // Added after the shape, so the markers only end up on top if Start moves them behind this one
    // in the order.
    GameObject::Create("Later", figure->transform());
    Step();
    EXPECT_EQ(parts.shape->StartMarker->parent(), figure->transform());
    // Later siblings are drawn over earlier ones. The end marker goes last and the start marker
    // just before it: with four children they get 3 and 2.
    EXPECT_EQ(parts.shape->EndMarker->GetSiblingIndex(), figure->transform()->childCount() - 1);
    EXPECT_EQ(parts.shape->StartMarker->GetSiblingIndex(), figure->transform()->childCount() - 2);
}

} // namespace
