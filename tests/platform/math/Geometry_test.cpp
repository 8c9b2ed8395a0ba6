// Rect, Bounds, Ray and Plane: edge inclusion, growth, and the ray queries.
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Ray2D.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Ray2D;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each axis is half-open, min <= p < max, so rectangles laid side by side never both claim a point
// on their shared edge.
TEST(Rect, ContainsMinEdgesButNotMaxEdges) {
    Rect r(0, 0, 10, 10);
    const struct {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{0, 0}, true}, {{9.99f, 9.99f}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;

    // Negative sizes make this span 10 down to 0 on both axes. No point is both >= 10 and < 0, so
    // the plain test fails; passing true accepts the reversed range.
    Rect inverted(10, 10, -10, -10);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 5)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    // This one starts at x = 10, exactly where r ends. A shared edge isn't an overlap.
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(20, 20, 1, 1)));
    // Position 12 with size -4 covers 8 to 12, which shares 8 to 10 with r, but that counts only
    // when inverted rectangles are allowed.
    EXPECT_FALSE(r.Overlaps(Rect(12, 12, -4, -4)));
    EXPECT_TRUE(r.Overlaps(Rect(12, 12, -4, -4), true));
}

TEST(Rect, EdgesCornersAndNormalisedCoordinates) {
    Rect r = Rect::MinMaxRect(2, 4, 6, 12);
    EXPECT_EQ(r, Rect(2, 4, 4, 8));
    EXPECT_TRUE(r.center().Equals(Vector2(4, 8)));
    // Moving the left edge keeps the right one in place, so the width grows from 4 to 6 instead of
    // the rectangle sliding.
    r.setXMin(0);
    EXPECT_EQ(r.xMax(), 6.0f);
    EXPECT_EQ(r.width, 6.0f);
    // The size is now 6 by 8, so centring on the origin puts the minimum at (-3, -4). The checks
    // below depend on this state.
    r.setCenter(Vector2(0, 0));
    EXPECT_TRUE(r.min().Equals(Vector2(-3, -4)));
    EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)).Equals(Vector2(0, 4)));
    // Normalised input is clamped to 0..1 first: (2, -1) acts as (1, 0), the corner with maximum x
    // and minimum y.
    EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(2, -1)).Equals(Vector2(3, -4)));
    EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(0, 0)).Equals(Vector2(0.5f, 0.5f)));
    EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(100, -100)).Equals(Vector2(1, 0)));
}

// The second constructor argument is the full size, so this box runs from -1 to 1 on each axis.
// Unlike Rect, it includes its maximum faces.
TEST(Bounds, ContainsFacesAndGrows) {
    Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_TRUE(b.Contains(Vector3(-1, 0, 0)));
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));

    // Only the maximum x has to move, from 1 to 3; the centre shifts to x = 1 as a result.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(b.min().Equals(Vector3(-1, -1, -1)));
    EXPECT_TRUE(b.max().Equals(Vector3(3, 1, 1)));
    EXPECT_TRUE(b.center.Equals(Vector3(1, 0, 0)));
    b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
    EXPECT_TRUE(b.max().Equals(Vector3(3, 5.5f, 1)));

    Bounds e(Vector3::zero(), Vector3(2, 2, 2));
    // Expand adds to the total size, half on each side: 2 + 2 = 4. The vector form then takes y
    // from 4 to 6, giving an extent of 3.
    e.Expand(2);
    EXPECT_TRUE(e.size().Equals(Vector3(4, 4, 4)));
    e.Expand(Vector3(0, 2, 0));
    EXPECT_TRUE(e.extents.Equals(Vector3(2, 3, 2)));
}

TEST(Bounds, ClosestPointDistanceAndIntersection) {
    Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(b.ClosestPoint(Vector3(0.5f, -0.2f, 0.1f)).Equals(Vector3(0.5f, -0.2f, 0.1f)));
    EXPECT_TRUE(b.ClosestPoint(Vector3(5, 0.5f, -9)).Equals(Vector3(1, 0.5f, -1)));
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0.5f, 0.5f)), 0.0f);
    // The nearest box point is (1, 1, 0), leaving an offset of (3, 4, 0) and a squared length of 9
    // + 16 = 25.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, 0)), 25.0f);
    // Both boxes touch at x = 1, and touching faces do intersect here, in contrast to
    // Rect::Overlaps.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
}

TEST(Bounds, IntersectRay) {
    Bounds b(Vector3(0, 0, 5), Vector3(2, 2, 2));
    float distance = -1;
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::forward()), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    // A ray that starts inside the box hits at distance 0, not at the face where it leaves.
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 5), Vector3::up()), distance));
    EXPECT_EQ(distance, 0.0f);
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero(), Vector3::back())));
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3(3, 0, 0), Vector3::forward())));
    // The ray enters at (-1, 0, 4), having moved 4 along both x and z. The distance is measured
    // along the normalised direction, hence 4 times the square root of 2.
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(5, 0, 5)), distance));
    EXPECT_NEAR(distance, 4.0f * 1.41421356f, 1e-4f);
}

TEST(Plane, SidesDistancesAndConstruction) {
    // The normal is scaled to unit length, and the stored distance is minus the dot product of
    // normal and point, here -2. The signed distance of a point is then its dot product with the
    // normal plus that value: 5 - 2 = 3.
    Plane ground(Vector3(0, 3, 0), Vector3(0, 2, 0));
    EXPECT_TRUE(ground.normal.Equals(Vector3::up()));
    EXPECT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7, 5, 1)), 3.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7, -1, 1)), -3.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 1, 0)));
    EXPECT_TRUE(ground.ClosestPointOnPlane(Vector3(4, 9, -1)).Equals(Vector3(4, 2, -1)));
    EXPECT_TRUE(ground.flipped().normal.Equals(Vector3::down()));

    // Point order decides which way the normal faces. The edges from the first point are +Z and
    // +X, whose cross product is +Y; swapping the last two points would flip it.
    Plane byPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(byPoints.normal == Vector3::up());
    EXPECT_FLOAT_EQ(byPoints.distance, -1.0f);
}

TEST(Plane, RaycastReportsHitsAheadOnly) {
    Plane ground(Vector3::up(), Vector3::zero());
    float enter = 0;
    // The direction's length of 2 has no effect, because Ray normalises it: the hit is 10 units
    // away, not 5.
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -2, 0)), enter));
    EXPECT_FLOAT_EQ(enter, 10.0f);
    // A false result still writes enter. It is negative when the plane lies behind the origin and
    // 0 when the ray runs parallel, so callers can tell the two misses apart.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::up()), enter));
    EXPECT_FLOAT_EQ(enter, -10.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::right()), enter));
    EXPECT_EQ(enter, 0.0f);
}

TEST(Ray, DirectionIsNormalised) {
    Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_TRUE(ray.direction().Equals(Vector3::forward()));
    EXPECT_TRUE(ray.GetPoint(2).Equals(Vector3(1, 0, 2)));
    // (3, 4) has length 5, so five units along the unit direction adds exactly (3, 4) to the
    // origin.
    Ray2D ray2(Vector2(0, 1), Vector2(3, 4));
    EXPECT_TRUE(ray2.GetPoint(5) == Vector2(3, 5));
}

} // namespace
