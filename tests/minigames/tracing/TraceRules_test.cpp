// The tracing rules on a trace state: the radial angle and its origin table, the strict angle
// guard, the linear projection, the required fill and the end of a group.
#include "minigames/tracing/TraceRules.h"

#include <cmath>

#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::Image;
using engine::Vector3;
using lh::TraceRules;
using lh::TraceState;

// Runs the rules on a trace state without a controller: the test plays its part by holding the
// state, the camera and the group. Add puts a shape into the group, builds its path and makes it
// the current one; PointAt moves the mouse; then a rule is called with a Context and changes the
// state, the fill and the shape. The context points at the fixture's state, so progress and angle
// limit carry over from one call to the next, and finishing a shape resets that state.
class Rules : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        auto* go = engine::GameObject::Create("Camera");
        camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        go->transform()->setPosition({0, 0, -10});
        MakeSet(std::string(lh::LevelSet::TracingSetName), [](lh::LevelSet&) {});
        // The group starts without shapes and gets them through Add, so it is finished as soon as
        // the added ones are.
        group = lh::test::MakeGroup("group", 0, true);
    }
    lh::test::ShapeParts Add(const std::vector<Vector3>& waypoints, int kind) {
        lh::test::ShapeParts parts = lh::test::MakeShape("shape-0-0", group->transform(), waypoints, kind);
        group->Shapes.emplace_back(parts.shape);
        // The path is built here because no frame has run yet, and the rules need its points.
        parts.path->BeginPath();
        state.currentShape = parts.shape;
        return parts;
    }
    TraceRules::Context Context() {
        TraceRules::Context context;
        context.state = &state;
        context.camera = camera;
        context.group = [this] { return group; };
        // Counts the ends so that a test can tell one call from none or several.
        context.onGroupDone = [this] { ++ends; };
        return context;
    }
    // The mouse over a world point, as the next frame reads it.
    void PointAt(const Vector3& world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        engine::InputDevice::SetMousePosition(screen.x, screen.y);
        // The new position is only read with the next frame; without the step a rule would still
        // see the old one.
        Step();
    }

    engine::Camera* camera = nullptr;
    lh::TraceGroup* group = nullptr;
    TraceState state;
    int ends = 0;
};

// A pure function of its three arguments, so it needs no scene and no fixture.
TEST(TraceRulesTable, AngleOffsetsByMethodOriginAndDirection) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float offset;
    };
    using M = Image::FillMethod;
    // For Radial360 the direction flips the sign: origin 1 gives 90 and -90. Radial90 follows no
    // such rule (origin 0 gives -90 and 0, origin 1 gives -180 and 90), so both directions are
    // listed for each origin. The other two methods expect 0 even with an origin set.
    for (const Case& c :
         {Case{M::Radial360, 0, true, 0}, Case{M::Radial360, 1, true, 90}, Case{M::Radial360, 1, false, -90},
          Case{M::Radial360, 2, true, -180}, Case{M::Radial360, 3, true, -90}, Case{M::Radial360, 3, false, 90},
          Case{M::Radial90, 0, true, -90}, Case{M::Radial90, 0, false, 0}, Case{M::Radial90, 1, true, -180},
          Case{M::Radial90, 1, false, 90}, Case{M::Radial90, 2, true, 90}, Case{M::Radial90, 2, false, -180},
          Case{M::Radial90, 3, true, 0}, Case{M::Radial90, 3, false, -90}, Case{M::Horizontal, 1, true, 0},
          Case{M::Radial180, 2, true, 0}})
        EXPECT_EQ(TraceRules::AngleOffset(c.method, c.origin, c.clockwise), c.offset)
            << int(c.method) << " " << c.origin << " " << c.clockwise;
}

TEST_F(Rules, Radial360FromTheBottomClockwise) {
    lh::test::ShapeParts parts = Add({{-1, 0, 0}, {1, 0, 0}}, 0);
    parts.fill->fillMethod = Image::FillMethod::Radial360;
    parts.fill->fillOrigin = 0;
    parts.fill->fillClockwise = true;
    TraceRules::Context context = Context();
    // The points below lie a quarter turn apart. The guard is off so that such jumps are measured
    // and not rejected.
    context.strictAngleGuard = false;
    struct Case {
        Vector3 at;
        float angle;
    };
    // Clockwise from the bottom the left side comes first, so (-2, 0) is 90 degrees and the top
    // 180. The fill is the angle over 360: 90 gives 0.25.
    for (const Case& c : {Case{{0, -2, 0}, 0.f}, Case{{-2, 0, 0}, 90.f}, Case{{0, 2, 0}, 180.f}}) {
        PointAt(c.at);
        TraceRules::TraceRadial(context);
        EXPECT_NEAR(state.angle, c.angle, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(parts.fill->fillAmount(), c.angle / 360.f, 1e-5f);
    }
}

TEST_F(Rules, TheStrictGuardGrowsByQuartersAndEmptiesOnAJump) {
    lh::test::ShapeParts parts = Add({{-1, 0, 0}, {1, 0, 0}}, 0);
    TraceRules::Context context = Context();
    // Clockwise from the bottom: the angle a degrees is the point (-sin a, -cos a).
    auto at = [](float degrees) {
        // Degrees is the number of degrees in a radian: 90 becomes about 1.571, which gives the
        // point (-2, 0).
        const float r = degrees / TraceRules::Degrees;
        return Vector3{-2.f * std::sin(r), -2.f * std::cos(r), 0};
    };
    struct Case {
        float angle, limit, progress;
    };
    // The limit moves ahead of the pointer: 30 leaves it at 90, 50 already lifts it to 180, and
    // 100 lifts it to 270. A steady trace therefore never meets its limit.
    for (const Case& c : {Case{30, 90, 30.f / 360}, Case{50, 180, 50.f / 360}, Case{100, 270, 100.f / 360}}) {
        PointAt(at(c.angle));
        TraceRules::TraceRadial(context);
        EXPECT_NEAR(state.angleLimit, c.limit, 1e-3f) << c.angle;
        EXPECT_NEAR(state.progress, c.progress, 1e-4f) << c.angle;
    }
    state.Reset();
    // Reset also lets go of the current shape, so it has to be set again before the next trace.
    state.currentShape = parts.shape;
    PointAt(at(40));
    TraceRules::TraceRadial(context);
    EXPECT_EQ(state.angleLimit, 90.f);
    // 200 is far beyond the limit of 90, so the jump counts as a shortcut and empties the fill.
    PointAt(at(200));
    TraceRules::TraceRadial(context);
    EXPECT_EQ(parts.fill->fillAmount(), 0.f);
    EXPECT_EQ(state.progress, 0.f);
}

TEST_F(Rules, LinearProjectsOntoTheSegmentAndAPointPathIsWhole) {
    lh::test::ShapeParts parts = Add({{0, 0, 0}, {4, 0, 0}}, 1);
    TraceRules::Context context = Context();
    struct Case {
        Vector3 at;
        float progress;
    };
    // Only the position along the segment counts: x -3 gives -3/4, held at 0; 2 gives 2/4; and 9
    // gives 9/4, held at 1. The distance in y plays no part.
    for (const Case& c : {Case{{-3, 1, 0}, 0.f}, Case{{2, 0.5f, 0}, 0.5f}, Case{{9, -1, 0}, 1.f}}) {
        PointAt(c.at);
        TraceRules::TraceLinear(context);
        EXPECT_NEAR(state.progress, c.progress, 1e-4f) << c.at.x;
        EXPECT_NEAR(parts.fill->fillAmount(), c.progress, 1e-4f);
    }
    // Both waypoints coincide, so there is no length to divide by; such a path counts as fully
    // traced.
    lh::test::ShapeParts point = Add({{1, 1, 0}, {1, 1, 0}}, 1);
    TraceRules::TraceLinear(context);
    EXPECT_EQ(state.progress, 1.f);
}

TEST_F(Rules, TheRequiredFillCountsOnlyAfterTheLastWaypoint) {
    lh::test::ShapeParts parts = Add({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 1);
    parts.shape->RequiredFill = 0.9f;
    TraceRules::Context context = Context();
    // One of the three waypoints is still to come, so even 0.95 against a required 0.9 does not
    // finish the shape.
    parts.shape->NextWaypoint = 2;
    state.progress = 0.95f;
    TraceRules::CheckShapeComplete(context);
    EXPECT_FALSE(parts.shape->Done);
    parts.shape->NextWaypoint = 3;
    state.progress = 0.85f;
    TraceRules::CheckShapeComplete(context);
    EXPECT_FALSE(parts.shape->Done);
    // Exactly the required fill is enough.
    state.progress = 0.9f;
    TraceRules::CheckShapeComplete(context);
    EXPECT_TRUE(parts.shape->Done);
    EXPECT_FALSE(state.currentShape); // reset after the shape
    EXPECT_EQ(state.angleLimit, 90.f);
    EXPECT_EQ(ends, 1); // its group's only shape
}

TEST_F(Rules, FreeLineShapesEndNearTheirLastWaypoint) {
    lh::test::ShapeParts parts = Add({{0, 0, 0}, {0, 2, 0}}, 0);
    Step(); // the set's start reads the stored mode
    // Set after the step, because the set's start would overwrite it.
    lh::LevelSet::get_Current()->DrawMode = 1;
    // Both waypoints count as reached, so only the pointer's distance from the last one is left to
    // decide.
    parts.shape->NextWaypoint = 2;
    TraceRules::Context context = Context();
    // One unit away from the last waypoint at (0, 2) is too far; 0.3 away, below, is near enough.
    // The fill plays no part in this mode.
    PointAt({0, 1, 0});
    TraceRules::DragShape(context);
    EXPECT_FALSE(parts.shape->Done);
    PointAt({0.3f, 2, 0});
    TraceRules::DragShape(context);
    EXPECT_TRUE(parts.shape->Done);
}

} // namespace
