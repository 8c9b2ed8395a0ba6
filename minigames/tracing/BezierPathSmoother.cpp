/*
 * Fits a chain of cubic Bezier curves to a list of points and samples it back into drawable
 * points. All curves live in one flat list where neighbours share an end, so curve i uses entries
 * 3i to 3i + 3. Interpolate, SamplePoints or SetControlPoints must fill that list before sampling
 * gives anything. Adaptive sampling halves a curve until its pieces are short or nearly straight,
 * while uniform sampling takes fixed steps of t.
 */
#include "minigames/tracing/BezierPathSmoother.h"

#include <cmath>

namespace lh {

using engine::Vector3;

namespace {
// Looks from the middle point towards both ends: a straight stretch gives a dot of -1, a right
// angle gives 0. The top split is forced because an S-shaped curve can have its middle on the line
// between its ends and would pass for straight. Deeper ranges have middles such as 0.25 or 0.75,
// so only the full range meets that test.
bool ShouldSplit(const Vector3& left, const Vector3& mid, const Vector3& right, float tm) {
    const Vector3 a = (left - mid).normalized();
    const Vector3 b = (right - mid).normalized();
    // The top-level split (tm = 0.5) always happens.
    return Vector3::Dot(a, b) > BezierPathSmoother::StraightDot || std::fabs(tm - 0.5f) < 0.0001f;
}
} // namespace

void BezierPathSmoother::Interpolate(const std::vector<Vector3>& points, float scale) {
    ControlPoints.clear();
    const size_t n = points.size();
    if (n < 2) {
        CurveCount = 0;
        return;
    }
    // The two end points add two entries each and inner points three: 4 points give 2 + 3 + 3 + 2
    // = 10.
    ControlPoints.reserve(3 * n - 2);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = points[i];
        if (i == 0) {
            const Vector3 d = points[1] - p;
            ControlPoints.push_back(p);
            ControlPoints.push_back(p + scale * d);
        } else if (i == n - 1) {
            // An end point has one neighbour, so its handle lies along that single segment.
            const Vector3 d = p - points[i - 1];
            ControlPoints.push_back(p - scale * d);
            ControlPoints.push_back(p);
        } else {
            // Both handles lie on one line, parallel to the line between the neighbours, so the
            // curves meet without a corner. Each length follows the segment on its own side: for
            // (0,0), (10,0), (10,10) and scale 0.25, the handles sit 2.5 from the middle point
            // along the diagonal.
            const Vector3 tangent = (points[i + 1] - points[i - 1]).normalized();
            ControlPoints.push_back(p - scale * tangent * (p - points[i - 1]).magnitude());
            ControlPoints.push_back(p);
            ControlPoints.push_back(p + scale * tangent * (points[i + 1] - p).magnitude());
        }
    }
    CurveCount = static_cast<int>(ControlPoints.size() - 1) / 3;
}

Vector3 BezierPathSmoother::CalculateBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                                 const Vector3& p3) {
    const float u = 1.f - t;
    const float uu = u * u;
    const float tt = t * t;
    return (uu * u) * p0 + (3.f * uu * t) * p1 + (3.f * u * tt) * p2 + (tt * t) * p3;
}

// The index is not checked: it must be from 0 to CurveCount - 1.
Vector3 BezierPathSmoother::CalculateBezierPoint(int curveIndex, float t) const {
    const size_t i = static_cast<size_t>(curveIndex) * 3;
    return CalculateBezierPoint(t, ControlPoints[i], ControlPoints[i + 1], ControlPoints[i + 2], ControlPoints[i + 3]);
}

std::vector<Vector3> BezierPathSmoother::GetDrawingPoints() const {
    std::vector<Vector3> out;
    if (CurveCount <= 0) return out;
    out.reserve(static_cast<size_t>(CurveCount) * 4 + 1);
    for (int i = 0; i < CurveCount; ++i) {
        const Vector3* curve = &ControlPoints[static_cast<size_t>(i) * 3];
        const Vector3 start = CalculateBezierPoint(0.f, curve[0], curve[1], curve[2], curve[3]);
        const Vector3 end = CalculateBezierPoint(1.f, curve[0], curve[1], curve[2], curve[3]);
        if (i == 0) out.push_back(start); // later curves start where the previous one ended
        AppendDrawingPoints(curve, 0.f, 1.f, start, end, out);
        out.push_back(end);
    }
    return out;
}

void BezierPathSmoother::AppendDrawingPoints(const Vector3* curve, float t0, float t1, const Vector3& left,
                                             const Vector3& right, std::vector<Vector3>& out) {
    // This test precedes the forced top split, so a curve with ends this close gets no inner
    // points.
    if ((left - right).sqrMagnitude() < MinSplitSqrDistance) return;
    const float tm = (t0 + t1) / 2.f;
    const Vector3 mid = CalculateBezierPoint(tm, curve[0], curve[1], curve[2], curve[3]);
    if (!ShouldSplit(left, mid, right, tm)) return;
    AppendDrawingPoints(curve, t0, tm, left, mid, out);
    out.push_back(mid);
    AppendDrawingPoints(curve, tm, t1, mid, right, out);
}

std::vector<Vector3> BezierPathSmoother::FindSegmentPoints(int curveIndex) const {
    std::vector<Vector3> points{CalculateBezierPoint(curveIndex, 0.f), CalculateBezierPoint(curveIndex, 1.f)};
    FindDrawingPoints(curveIndex, 0.f, 1.f, points, 1);
    return points;
}

int BezierPathSmoother::FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vector3>& points,
                                          int insertionIndex) const {
    const Vector3 left = CalculateBezierPoint(curveIndex, t0);
    const Vector3 right = CalculateBezierPoint(curveIndex, t1);
    if ((left - right).sqrMagnitude() < MinSplitSqrDistance) return 0;
    const float tm = (t0 + t1) / 2.f;
    const Vector3 mid = CalculateBezierPoint(curveIndex, tm);
    if (!ShouldSplit(left, mid, right, tm)) return 0;
    const int c1 = FindDrawingPoints(curveIndex, t0, tm, points, insertionIndex);
    // The left half has already inserted c1 points, which push the middle along: with
    // insertionIndex 1 and c1 = 2 it goes to index 3, and the right half starts at 4.
    points.insert(points.begin() + insertionIndex + c1, mid);
    const int c2 = FindDrawingPoints(curveIndex, tm, t1, points, insertionIndex + c1 + 1);
    return c1 + 1 + c2;
}

void BezierPathSmoother::SetControlPoints(const std::vector<Vector3>& points) {
    ControlPoints = points;
    // The cast comes before the subtraction, so an empty list gives -1 / 3 = 0 curves instead of
    // an unsigned wrap. Entries beyond the last full curve are not counted.
    CurveCount = (static_cast<int>(ControlPoints.size()) - 1) / 3;
}

void BezierPathSmoother::SamplePoints(const std::vector<Vector3>& sourcePoints, float minSqrDistance,
                                      float maxSqrDistance, float scale) {
    if (sourcePoints.size() < 2) return;
    std::vector<Vector3> stack{sourcePoints[0]};
    Vector3 candidate = sourcePoints[1];
    for (size_t j = 2; j < sourcePoints.size(); ++j) {
        const Vector3& q = sourcePoints[j];
        // The candidate is kept only once the next point is far enough from both it and the last
        // kept point. With limits 1 and 25 and points at x = 0, 3, 6, the 3 is kept, since 9 > 1
        // and 36 > 25.
        if ((candidate - q).sqrMagnitude() > minSqrDistance && (stack.back() - q).sqrMagnitude() > maxSqrDistance)
            stack.push_back(candidate);
        candidate = q;
    }
    // Evens out the last two gaps by shifting the last kept point by half their difference. With
    // points at 0, 10 and a final 14, the gaps are 10 and 4, so 10 moves back by 3 to 7 and both
    // gaps become 7.
    if (stack.size() >= 2) {
        const Vector3 p1 = stack.back();
        stack.pop_back();
        const Vector3& p0 = stack.back();
        const Vector3 e = (p0 - candidate).normalized();
        const float d2 = (candidate - p1).magnitude();
        const float d1 = (p1 - p0).magnitude();
        stack.push_back(p1 + e * ((d1 - d2) / 2.f));
    }
    // With only the first point kept, the stroke is its first and last point.
    stack.push_back(candidate);
    Interpolate(std::vector<Vector3>(stack.rbegin(), stack.rend()), scale);
}

void BezierPathSmoother::AppendUniform(const Vector3* p, std::vector<Vector3>& out) {
    // Starts at 1 because t = 0 is the previous curve's end, already in the list.
    for (int j = 1; j <= 10; ++j)
        out.push_back(CalculateBezierPoint(static_cast<float>(j) / 10.f, p[0], p[1], p[2], p[3]));
}

std::vector<Vector3> BezierPathSmoother::GetDrawingPointsUniform() const {
    std::vector<Vector3> out;
    if (CurveCount <= 0 || ControlPoints.size() < 4) return out;
    out.push_back(CalculateBezierPoint(0, 0.f));
    // CurveCount is a public field, so the list's real length bounds the loop too.
    for (int i = 0; i < CurveCount && static_cast<size_t>(i) * 3 + 3 < ControlPoints.size(); ++i)
        AppendUniform(&ControlPoints[static_cast<size_t>(i) * 3], out);
    return out;
}

std::vector<Vector3> BezierPathSmoother::GetDrawingPointsFromControls() const {
    std::vector<Vector3> out;
    if (ControlPoints.size() < 4) return out;
    out.push_back(ControlPoints[0]);
    for (size_t i = 0; i + 3 < ControlPoints.size(); i += 3) AppendUniform(&ControlPoints[i], out);
    return out;
}

} // namespace lh
