// Free-line strokes are smoothed again every frame: Interpolate plus GetDrawingPoints on a 300-point
// stroke, against the same subdivision written as one recursive function filling preallocated
// arrays, in the same run; `ratio` is smoother time over baseline time (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "minigames/tracing/BezierPathSmoother.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int StrokePoints = 300;
// Handle length as a fraction of the distance to the neighbouring point; both sides get the same
// value.
constexpr float Scale = 0.3f;

// A learner's stroke: about 6 units between points (the line's spacing), winding.
std::vector<Vector3> Stroke() {
    std::vector<Vector3> points;
    for (int i = 0; i < StrokePoints; ++i) {
        const float t = static_cast<float>(i);
        // A step is 6 in x and at most about 40 * 0.15 = 6 in y, so points lie between 6 and
        // roughly 8.5 units apart.
        points.emplace_back(6.f * t, 40.f * std::sin(t * 0.15f), 0.f);
    }
    return points;
}

// The baseline: control points and tessellation into arrays sized once.
struct Plain {
    // Curve i uses entries 3i to 3i + 3 and shares its end with the next curve; 300 points fill
    // 898 entries.
    std::vector<Vector3> controls;
    std::vector<Vector3> out;
    size_t count = 0;

    static Vector3 At(const Vector3* c, float t) {
        const float u = 1.f - t;
        return (u * u * u) * c[0] + (3.f * u * u * t) * c[1] + (3.f * u * t * t) * c[2] + (t * t * t) * c[3];
    }
    // Appends the points strictly between left and right in curve order: first half, midpoint,
    // second half. The caller adds the ends.
    void Split(const Vector3* c, float t0, float t1, const Vector3& left, const Vector3& right) {
        // Compares squares, so this stops at ends less than 0.1 apart.
        if ((left - right).sqrMagnitude() < 0.01f) return;
        const float tm = (t0 + t1) / 2.f;
        const Vector3 mid = At(c, tm);
        const float dot = Vector3::Dot((left - mid).normalized(), (right - mid).normalized());
        // A dot near -1 means the ends lie in opposite directions from mid, so the piece is almost
        // straight and needs no point. The first split, at 0.5, is exempt: an S-shaped curve can
        // cross its chord in the middle.
        if (!(dot > -0.99f || std::fabs(tm - 0.5f) < 0.0001f)) return;
        Split(c, t0, tm, left, mid);
        out[count++] = mid;
        Split(c, tm, t1, mid, right);
    }
    // Needs at least two points and arrays already large enough, since nothing here grows or
    // bounds-checks them.
    void Run(const std::vector<Vector3>& p) {
        const size_t n = p.size();
        size_t k = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i == 0) {
                controls[k++] = p[0];
                controls[k++] = p[0] + Scale * (p[1] - p[0]);
            } else if (i == n - 1) {
                controls[k++] = p[i] - Scale * (p[i] - p[i - 1]);
                controls[k++] = p[i];
            } else {
                // Both handles lie along the line joining the neighbours, so the curves meet
                // without a corner.
                const Vector3 t = (p[i + 1] - p[i - 1]).normalized();
                controls[k++] = p[i] - Scale * t * (p[i] - p[i - 1]).magnitude();
                controls[k++] = p[i];
                controls[k++] = p[i] + Scale * t * (p[i + 1] - p[i]).magnitude();
            }
        }
        count = 0;
        // The start is written once and each curve adds only its end, so joints are not doubled.
        out[count++] = controls[0];
        for (size_t curve = 0; curve + 1 < n; ++curve) {
            const Vector3* c = &controls[curve * 3];
            Split(c, 0.f, 1.f, c[0], c[3]);
            out[count++] = c[3];
        }
    }
};

void BM_StrokeSmoothing(benchmark::State& state) {
    const std::vector<Vector3> stroke = Stroke();
    lh::BezierPathSmoother smoother;
    Plain plain;
    plain.controls.resize(3 * stroke.size());
    // Room for 65,536 points, allocated outside the timing.
    plain.out.resize(1 << 16);
    double smootherTime = 0, plainTime = 0;
    size_t points = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        smoother.Interpolate(stroke, Scale);
        std::vector<Vector3> drawn = smoother.GetDrawingPoints();
        benchmark::DoNotOptimize(drawn.data());
        const auto t1 = Clock::now();
        plain.Run(stroke);
        benchmark::DoNotOptimize(plain.out.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        smootherTime += std::chrono::duration<double>(t1 - t0).count();
        plainTime += std::chrono::duration<double>(t2 - t1).count();
        // The ratio means something only if both sides produce equally many points.
        if (drawn.size() != plain.count) state.SkipWithError("the two tessellations differ");
        points = drawn.size();
    }
    state.counters["drawing_points"] = static_cast<double>(points);
    state.counters["ratio"] = plainTime > 0 ? smootherTime / plainTime : 0;
    state.counters["smoother_us"] = 1e6 * smootherTime / static_cast<double>(state.iterations());
    state.counters["plain_us"] = 1e6 * plainTime / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StrokeSmoothing);

} // namespace
