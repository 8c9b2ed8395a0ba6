// Smooths a polyline into cubic Bezier curves through its points and tessellates them adaptively:
// straight stretches get few points, bends many. Plain data, float32 throughout.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace lh {

class BezierPathSmoother {
public:
    // Below this squared distance (0.1 apart) a stretch is not split further.
    static constexpr float MinSplitSqrDistance = 0.01f;
    // Split while the two halves bend more than this (the dot of their directions is greater).
    static constexpr float StraightDot = -0.99f;

    std::vector<engine::Vector3> ControlPoints;
    int CurveCount = 0;

    // For n points, 3n - 2 control points and n - 1 curves; fewer than two points leave no curve.
    void Interpolate(const std::vector<engine::Vector3>& points, float scale);
    // Every curve's tessellation in order; consecutive curves share their joint once.
    std::vector<engine::Vector3> GetDrawingPoints() const;
    std::vector<engine::Vector3> FindSegmentPoints(int curveIndex) const;
    // Inserts the subdivision points strictly between t0 and t1 at `insertionIndex`; returns how many.
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<engine::Vector3>& points,
                          int insertionIndex) const;
    engine::Vector3 CalculateBezierPoint(int curveIndex, float t) const;
    static engine::Vector3 CalculateBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                const engine::Vector3& p2, const engine::Vector3& p3);

    void SetControlPoints(const std::vector<engine::Vector3>& points);
    const std::vector<engine::Vector3>& get_ControlPoints() const { return ControlPoints; }

    // Thins the source points (minimum and maximum squared distances), then interpolates what is
    // kept, last kept point first. Fewer than two source points change nothing.
    void SamplePoints(const std::vector<engine::Vector3>& sourcePoints, float minSqrDistance, float maxSqrDistance,
                      float scale);
    // Ten points per curve at t = 0.1 .. 1.0 after the first curve's start.
    std::vector<engine::Vector3> GetDrawingPointsUniform() const;
    // The same sampling straight from the control list, whatever CurveCount says.
    std::vector<engine::Vector3> GetDrawingPointsFromControls() const;

private:
    // The subdivision of FindDrawingPoints, appended in order of t.
    static void AppendDrawingPoints(const engine::Vector3* curve, float t0, float t1, const engine::Vector3& left,
                                    const engine::Vector3& right, std::vector<engine::Vector3>& out);
    static void AppendUniform(const engine::Vector3* p, std::vector<engine::Vector3>& out);
};

} // namespace lh
