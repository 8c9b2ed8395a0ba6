// The curve smoother: control points, adaptive tessellation and its edge cases.
#include "minigames/tracing/BezierPathSmoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector3;
using lh::BezierPathSmoother;

// Feeds short point lists to the smoother and checks the two stages of its work: source points
// become cubic control points, and these are turned into drawing points, either adaptively or at a
// uniform rate. The smoother keeps its control points and curve count between calls, so each
// drawing call reflects the latest input. Neighbouring curves share a joint, which has to appear
// once in the drawn list.
struct CountCase {
    const char* name;
    std::vector<Vector3> points;
    // Expected size of the adaptive result; 0 where the input has fewer than two points and so no
    // curve.
    size_t drawingPoints;
};

class SmootherCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SmootherCounts, DrawingPointCount) {
    BezierPathSmoother smoother;
    smoother.Interpolate(GetParam().points, 0.3f);
    const std::vector<Vector3> drawn = smoother.GetDrawingPoints();
    EXPECT_EQ(drawn.size(), GetParam().drawingPoints);
    // The guard covers the rows that draw nothing, where front() and back() would be undefined.
    // Otherwise the line has to start and end exactly on the source ends.
    if (!drawn.empty()) {
        EXPECT_EQ(drawn.front(), GetParam().points.front());
        EXPECT_EQ(drawn.back(), GetParam().points.back());
    }
}

// One straight curve gives its two ends and the middle, so 3 points. Three collinear points make
// two such curves, and 3 + 3 less the shared joint is 5. The last argument turns the row name into
// the test name.
INSTANTIATE_TEST_SUITE_P(Table, SmootherCounts,
                         ::testing::Values(
                             // The top-level split always happens; straight halves are not split again.
                             CountCase{"TwoPointsOneApart", {{0, 0, 0}, {1, 0, 0}}, 3},
                             // Closer than 0.1: just the two ends.
                             CountCase{"TwoPointsCloserThanTheStop", {{0, 0, 0}, {0.05f, 0, 0}}, 2},
                             CountCase{"ThreeCollinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 5},
                             CountCase{"OnePoint", {{4, 4, 0}}, 0}, CountCase{"NoPoints", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BezierPathSmoother, ThreePointExampleControlPoints) {
    BezierPathSmoother smoother;
    smoother.Interpolate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.3f);
    const std::vector<Vector3> expected{
        {0, 0, 0}, {0.3f, 0, 0}, {0.7879f, -0.2121f, 0}, {1, 0, 0}, {1.2121f, 0.2121f, 0}, {1, 0.7f, 0}, {1, 1, 0}};
    ASSERT_EQ(smoother.ControlPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(smoother.ControlPoints[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(smoother.ControlPoints[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_EQ(smoother.ControlPoints[i].z, 0.f) << i;
    }
    EXPECT_EQ(smoother.CurveCount, 2);
}

// Four source points give three curves, so two joints have to be dropped from the sum of the
// separate segments.
TEST(BezierPathSmoother, JointsAreNotRepeatedAndPointsFollowT) {
    BezierPathSmoother smoother;
    smoother.Interpolate({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {6, 3, 0}}, 0.3f);
    const std::vector<Vector3> drawn = smoother.GetDrawingPoints();
    size_t expected = 0;
    for (int i = 0; i < smoother.CurveCount; ++i) expected += smoother.FindSegmentPoints(i).size();
    // Every curve after the first drops its first point, the joint it shares.
    EXPECT_EQ(drawn.size(), expected - static_cast<size_t>(smoother.CurveCount - 1));
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_FALSE(drawn[i].Equals(drawn[i - 1])) << i;
    // FindSegmentPoints inserts by index; the joined list must be the same points in the same order.
    std::vector<Vector3> joined;
    // Rebuilds the list by hand, skipping the first point of each segment but the first, to
    // compare order as well as count.
    for (int i = 0; i < smoother.CurveCount; ++i) {
        auto segment = smoother.FindSegmentPoints(i);
        joined.insert(joined.end(), segment.begin() + (i > 0 ? 1 : 0), segment.end());
    }
    ASSERT_EQ(joined.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(joined[i].Equals(drawn[i])) << i;
}

// Both counts cover about the same length of line, 2.5 units on each of the two sides, so a higher
// count near the corner means denser points there. Points between the two bands are not counted.
TEST(BezierPathSmoother, ARightAngleGetsMorePointsNearTheCorner) {
    BezierPathSmoother smoother;
    smoother.Interpolate({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0.3f);
    const std::vector<Vector3> drawn = smoother.GetDrawingPoints();
    int nearCorner = 0;
    int farFromCorner = 0;
    for (const Vector3& p : drawn) {
        const float d = Vector3::Distance(p, {10, 0, 0});
        if (d < 2.5f) ++nearCorner;
        else if (d > 7.5f) ++farFromCorner;
    }
    EXPECT_GT(nearCorner, farFromCorner);
}

// The second call has to clear what the first left behind; otherwise the three old curves would
// still be drawn.
TEST(BezierPathSmoother, OnePointAfterALongerInterpolationDrawsNothing) {
    BezierPathSmoother smoother;
    smoother.Interpolate({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, 0.3f);
    ASSERT_EQ(smoother.CurveCount, 3);
    smoother.Interpolate({{1, 1, 0}}, 0.3f);
    EXPECT_EQ(smoother.CurveCount, 0);
    EXPECT_TRUE(smoother.ControlPoints.empty());
    EXPECT_TRUE(smoother.GetDrawingPoints().empty());
    EXPECT_TRUE(smoother.GetDrawingPointsUniform().empty());
}

// With no point kept in between, a single curve joins the two source ends. It runs backwards: the
// control points start at the last source point, x = 0.3, and end at the first.
TEST(BezierPathSmoother, SampleKeepingOnlyTheFirstPointUsesTheFirstAndLastSource) {
    BezierPathSmoother smoother;
    // Every point lies within the maximum distance of the first: step 2 keeps none.
    smoother.SamplePoints({{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}}, 0.f, 100.f, 0.3f);
    ASSERT_EQ(smoother.CurveCount, 1);
    EXPECT_EQ(smoother.ControlPoints.front(), Vector3(0.3f, 0, 0));
    EXPECT_EQ(smoother.ControlPoints.back(), Vector3(0, 0, 0));
}

// Two curves of ten points each plus the starting point make 21, and both uniform routes agree on
// it. Two control points are fewer than the four a cubic curve needs, so the curve count falls to
// 0 and nothing is drawn.
TEST(BezierPathSmoother, UniformSamplingTakesTenPointsPerCurve) {
    BezierPathSmoother smoother;
    smoother.Interpolate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.3f);
    EXPECT_EQ(smoother.GetDrawingPointsUniform().size(), 21u);
    EXPECT_EQ(smoother.GetDrawingPointsFromControls().size(), 21u);
    smoother.SetControlPoints({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(smoother.CurveCount, 0);
    EXPECT_TRUE(smoother.GetDrawingPointsFromControls().empty());
}

} // namespace
