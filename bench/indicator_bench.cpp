// 500 world indicators (an edge box with icon and label, and a centre pointer) stepped per frame
// on an overlay canvas, against a plain loop doing the same projection, clamp and element
// arithmetic on plain structs in the same run. Reports `ratio` = indicator time / plain time and
// the allocations per frame beside the labels shown (a label's text is a new string when it changes).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "hub/indicator/WorldIndicator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/object/Tags.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/CanvasScaler.h"

namespace {
// Replaces the global allocation operators with counting ones, then builds two matching sets of
// targets from the same TargetPosition values, one as engine components and one as PlainIndicator
// records. Each benchmark pass lays out the components, reads the allocation counter, and only
// then runs PlainStep, so the plain loop's own strings stay out of the count. The camera matrices
// are read once after the scene has been stepped, and PlainStep works from those copies for the
// whole run.
std::atomic<long> allocations{0}; // outlives resets: the benchmark's own allocation counter
} // namespace

void* operator new(std::size_t bytes) {
    // Counts calls, not bytes. Relaxed order is enough because nothing else is published through
    // the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory and throw, so a request
    // for zero bytes asks for one.
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes these for frees of memory that `new` gave; here `new` itself is malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
// The sized form must be replaced as well, since the compiler may pick either, and both have to
// hand malloc's memory back to free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Count = 500;
constexpr std::string_view Name = "The bell tower";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Targets around the camera: in view, off to the sides, above, below and behind.
Vector3 TargetPosition(int i) {
    // Steps of 137.5 degrees scatter neighbouring indices around the vertical axis. Range runs
    // from 5 to 44 and height from -3 to 3, so i = 1 lands 6 units out at height -2. The result
    // depends on i alone, which lets both sets be filled by separate calls.
    const float yaw = static_cast<float>(i) * 137.5f * Mathf::Deg2Rad;
    const float range = 5.f + static_cast<float>(i % 40);
    return Vector3(std::sin(yaw) * range, static_cast<float>(i % 7) - 3.f, std::cos(yaw) * range);
}

// ---- the baseline: the same work on plain structs ---------------------------------------------------

struct PlainIndicator {
    Vector3 target;
    Vector3 box;
    float iconScale = 0, iconAlpha = 0, pointerAngle = 0;
    bool onScreen = false;
    std::string label;
};

void PlainStep(std::vector<PlainIndicator>& list, const Matrix4x4& view, const Matrix4x4& projection, Vector3 eye) {
    // Must agree with the resolution set in BM_WorldIndicators, or the two sides clamp to
    // different screens.
    const float W = 1920.f, H = 1080.f, C[2] = {W / 2.f, H / 2.f};
    // Half extents of the box's edge rectangle, measured from the screen centre: about 921.5
    // across and 502.0 up.
    const float bx = (0.999f - 75.f / 1920.f) * C[0], by = (0.999f - 75.f / 1080.f) * C[1];
    // Comes to -24.08, which pulls the right-hand limit of the on-screen test in from 1882.5 to
    // about 1858.4.
    const float margin = 22.f - W * 0.024f;
    for (PlainIndicator& p : list) {
        const Vector3 d = p.target - eye;
        const float distance = static_cast<float>(std::sqrt(
            static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z));
        const Vector4 v = view * Vector4(p.target.x, p.target.y, p.target.z, 1.f);
        const Vector4 clip = projection * v;
        // Maps clip space from -1..1 to pixels. View space looks along negative z, so -v.z is
        // positive in front of the camera, and the cap at 1 keeps its sign, which the tests below
        // rely on.
        Vector3 s((clip.x / clip.w + 1.f) * 0.5f * W, (clip.y / clip.w + 1.f) * 0.5f * H, std::fmin(-v.z, 1.f));
        p.onScreen = s.z > 0 && s.x > 37.5f && s.x < W - 37.5f + margin && s.y > 37.5f && s.y < H - 37.5f;
        if (!p.onScreen) {
            // Dividing by a negative w mirrors a point behind the camera through the screen
            // centre; reflecting it back restores the side it really lies on.
            if (s.z < 0) s = Vector3(2 * C[0] - s.x, 2 * C[1] - s.y, -s.z);
            // Taking off a quarter turn makes zero point straight up, so a positive cosine below
            // means the target is in the upper half.
            const float angle = std::atan2(s.y - C[1], s.x - C[0]) - 1.5707964f;
            const float m = std::cos(angle) / std::sin(angle);
            // Follows the ray from the centre to the top or bottom edge. For a target up and right
            // at 45 degrees, m is -1 and q is about (502, 502), inside the side limits, so the box
            // sits at about (1462, 1042).
            Vector3 q = std::cos(angle) > 0 ? Vector3(-by / m, by, 0) : Vector3(by / m, -by, 0);
            // A flat ray meets the top or bottom edge far outside the screen, so it is cut at the
            // side edge instead, with the height taken from the same slope.
            if (q.x > bx) q = Vector3(bx, -bx * m, 0);
            else if (q.x < -bx) q = Vector3(-bx, bx * m, 0);
            s = Vector3(q.x + C[0], q.y + C[1], 0);
            p.pointerAngle = angle;
        }
        p.box = s;
        // Zero distance counts as hidden, and so does 50 or more. At distance 20, t is 0.4, and
        // both alpha and scale become 0.6.
        const bool shown = 0.f < distance && distance < 50.f;
        const float t = distance / 50.f;
        p.iconAlpha = shown ? 1.f - t : 0.f;
        p.iconScale = shown ? 1.f - t : 0.f;
        if (shown) {
            char digits[16];
            const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(distance));
            std::string text;
            // Room for the name, a line break, the digits and the final "m": 14 + 1 + 2 + 1 = 18
            // for a two-digit distance, so the text is built without growing. It is rebuilt on
            // each pass, even when the distance has not changed.
            text.reserve(Name.size() + 1 + static_cast<size_t>(n) + 1);
            text.append(Name).append("\n").append(digits, static_cast<size_t>(n)).append("m");
            p.label = std::move(text);
        } else {
            p.label.clear();
        }
        const Vector3 pv = s - Vector3(C[0], C[1], 0);
        p.pointerAngle = std::atan2(pv.y, pv.x) - 1.5707964f;
        // Makes the record count as used, so the compiler cannot drop the arithmetic.
        benchmark::DoNotOptimize(p);
    }
}

// ---- the indicators ---------------------------------------------------------------------------------

void BM_WorldIndicators(benchmark::State& state) {
    Runtime::Reset();
    Screen::SetResolution(1920, 1080);
    Tags::Define(std::string(lh::WorldIndicator::DefaultCanvasTag));
    auto* cameraGo = GameObject::Create("Camera");
    cameraGo->setTag(Camera::MainCameraTag);
    Camera* camera = cameraGo->AddComponent<Camera>();
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->setTag(std::string(lh::WorldIndicator::DefaultCanvasTag));
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>()->referenceResolution = {1920.f, 1080.f};
    auto sprite = std::make_shared<Sprite>("icon");
    sprite->rect = Rect(0, 0, 64, 64);

    std::vector<lh::WorldIndicator*> indicators;
    std::vector<PlainIndicator> plain(Count);
    for (int i = 0; i < Count; ++i) {
        auto* go = GameObject::Create("Bell");
        // The same index gives the plain record below the same target, which keeps the two
        // workloads comparable.
        go->transform()->setPosition(TargetPosition(i));
        auto* indicator = go->AddComponent<lh::WorldIndicator>();
        indicator->showEdgeIndicator = true;
        indicator->showIcon = true;
        indicator->onscreenIconSprite = sprite;
        indicator->onscreenIconFade = indicator->offscreenIconFade = true;
        indicator->onscreenIconScaleByDistance = indicator->offscreenIconScaleByDistance = true;
        indicator->labelText = Name; // longer than a short string's own buffer: a new label text allocates
        indicator->showPointer = true;
        indicator->showPointerBar = true;
        indicator->pointerSprite = sprite;
        indicators.push_back(indicator);
        plain[static_cast<size_t>(i)].target = TargetPosition(i);
    }
    Runtime::Step(0.016f); // start and build
    Runtime::Step(0.016f);

    // Read once, outside the timed loop. This holds only while nothing in the loop moves the
    // camera.
    const Matrix4x4 view = camera->worldToCameraMatrix();
    const Matrix4x4 projection = camera->projectionMatrix();
    const Vector3 eye = camera->transform()->position();
    double indicatorTime = 0, plainTime = 0;
    long indicatorAllocations = 0, labelsShown = 0, frames = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        // Calls the layout directly instead of stepping the runtime, so the rest of a frame is not
        // charged to the indicators.
        for (lh::WorldIndicator* indicator : indicators) indicator->WorldIndicatorLayout();
        auto t1 = Clock::now();
        indicatorAllocations += allocations.load(std::memory_order_relaxed) - before;
        PlainStep(plain, view, projection, eye);
        auto t2 = Clock::now();
        indicatorTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
        // Runs after the last clock reading, so counting labels adds to neither time.
        for (lh::WorldIndicator* indicator : indicators)
            labelsShown += indicator->labelTextComponent->text().empty() ? 0 : 1;
        ++frames;
    }
    // Divides the summed times, so a long pass weighs more than it would in an average of per-pass
    // ratios.
    state.counters["ratio"] = indicatorTime / plainTime;
    state.counters["allocs_per_frame"] = static_cast<double>(indicatorAllocations) / static_cast<double>(frames);
    state.counters["labels_per_frame"] = static_cast<double>(labelsShown) / static_cast<double>(frames);
    Runtime::Reset();
}
BENCHMARK(BM_WorldIndicators)->Unit(benchmark::kMicrosecond);

} // namespace
