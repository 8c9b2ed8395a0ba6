// The world indicator's per-frame step: what to build or remove, the distance, the projection of
// the target in the three render modes, the in-view latch, the edge clamp and the centre pointer.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hub/indicator/WorldIndicator.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Screen.h"

namespace lh {

using engine::RenderMode;
using engine::Vector2;
using engine::Vector3;

namespace {

// Subtracting this from an arctangent measures the angle from straight up instead of from the
// right: a target directly above the centre gives 0, one directly to the right gives minus a
// quarter turn.
constexpr float QuarterTurn = 1.5707964f;

// The differences are taken and squared in double, so large coordinates neither overflow nor lose
// digits before the result is narrowed to float.
float DistanceBetween(const Vector3& a, const Vector3& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The test is written as a negated "less than" because NaN fails every comparison and so takes the
// early return as well. Casting such a value, or one too big for the integer, would be undefined.
int32_t Truncated(float value) {
    if (!(value < 2147483647.f)) return std::numeric_limits<int32_t>::max(); // infinity or NaN
    return static_cast<int32_t>(value);
}

// Behind the camera the projection lands mirrored through the view's centre: mirror it back so
// the direction from the centre is the target's own.
void UnmirrorBehind(Vector3& point, const Vector3& centre) {
    // A depth of exactly zero is left alone. With the centre at x 400, a point at x 500 and depth
    // -3 becomes x 300 and depth 3.
    if (point.z >= 0.f) return;
    point.x = 2.f * centre.x - point.x;
    point.y = 2.f * centre.y - point.y;
    point.z = -point.z;
}

// Zero maps to zero rather than infinity, so a reference resolution of 0 merely drops the box size
// from the edge bounds in ClampToEdge.
float Inverse(float v) { return v == 0.f ? 0.f : 1.f / v; }

// The roots are set to unit scale every frame; written again it would change nothing but the
// change counters of the transforms below.
void KeepUnitScale(engine::Transform& t) {
    const Vector3 s = t.localScale();
    if (!(s.x == 1.f && s.y == 1.f && s.z == 1.f)) t.setLocalScale(Vector3(1.f, 1.f, 1.f));
}

// Bit for bit, so zeros of either sign (and their arctangents) stay apart.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

} // namespace

// Without a camera or a canvas the whole step is skipped and everything stays as the last frame
// left it. The edge indicator is handled before the pointer because PlacePointer may reuse the
// angle that ClampToEdge worked out in the same frame.
void WorldIndicator::WorldIndicatorLayout() {
    engine::Camera* cam = targetCamera.get();
    if (!cam || !canvas) return;
    // Cleared first, so that an angle saved in an earlier frame can't reach the pointer when the
    // edge box isn't clamped in this one.
    clampTurn_.set = false;

    // One projection serves both kinds: a screen point is the viewport point in pixels.
    if (showEdgeIndicator || showPointer) {
        frameTarget_ = transform()->position();
        frameViewport_ = cam->WorldToViewportPoint(frameTarget_);
        frameScreen_ = cam->ViewportToScreenPoint(frameViewport_);
        frameDistance_ = DistanceBetween(cam->transform()->position(), frameTarget_);
    }

    if (!showEdgeIndicator) {
        TearDownEdge();
    } else {
        if (edgeInitialised == 0) InitEdge();
        if (useSharedLabel) labelText = SharedLabel;

        // Each guard remembers whether its part is built: 0 for no, 1 for yes. Comparing it with
        // the switch makes the build and the removal run once per change, not once per frame.
        if (showIcon && iconGuard == 0) {
            BuildEdgeIcon();
            iconGuard = 1;
        } else if (!showIcon && iconGuard == 1) {
            RemoveEdgeIcon();
            iconGuard = 0;
        }
        if (showPrefab && prefabGuard == 0) {
            SyncPrefabVariant();
            BuildEdgePrefab();
            prefabGuard = 1;
        } else if (!showPrefab && prefabGuard == 1) {
            RemoveEdgePrefab();
            prefabGuard = 0;
        }
        if (showLabel && labelGuard == 0) {
            BuildEdgeLabel();
            labelGuard = 1;
        } else if (!showLabel && labelGuard == 1) {
            RemoveEdgeLabel();
            labelGuard = 0;
        }

        // The distance is stored before the root is placed and the parts are updated. The whole
        // number drops the fraction, so 12.9 becomes 12.
        distance = frameDistance_;
        distanceWhole = Truncated(distance);
        // Both the flag and the reference are tested, since PlaceEdgeRoot dereferences the root
        // without a check of its own.
        if (edgeRootBuilt && edgeRoot) PlaceEdgeRoot();
        UpdateEdgeIcon();
        UpdateEdgePrefab();
        UpdateEdgeLabel();
    }

    if (!showPointer) {
        TearDownPointer();
        return;
    }
    if (pointerInitialised == 0) InitPointer();
    if (showPointerImage && pointerImageGuard == 0) {
        BuildPointerImage();
        pointerImageGuard = 1;
    } else if (!showPointerImage && pointerImageGuard == 1) {
        RemovePointerImage();
        pointerImageGuard = 0;
    }
    if (showPointerPrefab && pointerPrefabGuard == 0) {
        BuildPointerPrefab();
        pointerPrefabGuard = 1;
    } else if (!showPointerPrefab && pointerPrefabGuard == 1) {
        RemovePointerPrefab();
        pointerPrefabGuard = 0;
    }
    pointerDistance = std::trunc(frameDistance_);
    if (pointerRootBuilt && pointerRoot) PlacePointer();
    UpdatePointerImage();
    UpdatePointerPrefab();
}

// ---- edge indicator ------------------------------------------------------------------------------

bool WorldIndicator::ViewSize(Vector2& view) const {
    // False means there is no size to measure against: no canvas, no camera in camera mode, or an
    // unknown mode. PlaceEdgeRoot then skips the in-view test and the clamp. A world canvas
    // without a rect still succeeds, with a size of zero.
    const engine::Canvas* c = canvas.get();
    if (!c) return false;
    switch (c->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
        view = Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
        return true;
    case RenderMode::ScreenSpaceCamera: {
        const engine::Camera* cam = targetCamera.get();
        if (!cam) return false;
        view = Vector2(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
        return true;
    }
    case RenderMode::WorldSpace: view = canvasRect ? canvasRect->sizeDelta() : Vector2(0.f, 0.f); return true;
    }
    return false;
}

// Reads back what PlaceEdgeRoot stored earlier in the same frame, so it must run after that. In
// world mode canvasPoint has a depth of 0, so the viewport's depth is put in its place to tell
// front from behind.
Vector3 WorldIndicator::ProjectedPoint() const {
    switch (canvas->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return screenPoint;
    case RenderMode::ScreenSpaceCamera: return cameraScreenPoint;
    case RenderMode::WorldSpace: return Vector3(canvasPoint.x, canvasPoint.y, viewportPoint.z);
    }
    return Vector3();
}

bool WorldIndicator::PassesInViewTest(Vector2 view) {
    // The margin shifts the right-hand limit only. At a view width of 1920 it is 22 - 46.08 =
    // -24.08, so a box 100 wide counts as out of view from x 1920 - 50 - 24.08 = 1845.92.
    edgeMargin = Vector2(22.f - view.x * 0.024f, 0.f);
    const engine::RectTransform* root = edgeRoot.get();
    if (!root) return false;
    const Vector2 box = root->sizeDelta();
    const Vector3 p = ProjectedPoint();
    // Written as a negation so that a NaN depth fails too, along with zero and anything behind the
    // camera.
    if (!(p.z > 0.f)) return false;
    // A world canvas is measured in its own units; the screen modes divide by the canvas's scale.
    const bool world = canvas->renderMode == RenderMode::WorldSpace;
    const float scaledX = world ? p.x : p.x / canvasScale;
    const float scaledY = world ? p.y : p.y / canvasScale;
    return scaledX > box.x / 2.f && p.x < view.x - box.x / 2.f + edgeMargin.x && scaledY > box.y / 2.f &&
           p.y < view.y - box.y / 2.f + edgeMargin.y;
}

// Stores the raw projection for the canvas's mode, tests it, and clamps it to the edge when it
// fails. The caller has already checked that the root, the camera and the canvas exist.
void WorldIndicator::PlaceEdgeRoot() {
    engine::RectTransform* root = edgeRoot.get();
    engine::Camera* cam = targetCamera.get();
    engine::Canvas* c = canvas.get();
    engine::Image* box = edgeBox.get();
    if (box) {
        box->raycastTarget = raycastTarget;
        box->setEnabled(showBox);
    }
    KeepUnitScale(*root);

    const RenderMode mode = c->renderMode;
    switch (mode) {
    case RenderMode::ScreenSpaceOverlay:
        screenPoint = frameScreen_;
        // Only the upper end is capped, so the sign survives: a depth of 30 becomes 1, while -5
        // stays -5 and still marks the target as behind the camera.
        if (screenPoint.z > 1.f) screenPoint.z = 1.f;
        break;
    case RenderMode::ScreenSpaceCamera:
        cameraScreenPoint = frameScreen_;
        // The target's own depth is replaced by the canvas's plane distance, which puts the root
        // on the canvas plane rather than out at the target.
        root->setPosition(cam->ScreenToWorldPoint(Vector3(cameraScreenPoint.x, cameraScreenPoint.y, c->planeDistance)));
        break;
    case RenderMode::WorldSpace: {
        const Vector2 size = canvasRect ? canvasRect->sizeDelta() : Vector2(0.f, 0.f);
        // Canvas points are counted from the corner, local positions from the centre, hence the
        // half size taken off below. On an 800 by 600 canvas, viewport (0.75, 0.5) is canvas point
        // (600, 300) and local position (200, 0).
        canvasHalfSize = Vector3(size.x / 2.f, size.y / 2.f, 0.f);
        viewportPoint = frameViewport_;
        canvasPoint = Vector3(viewportPoint.x * size.x, viewportPoint.y * size.y, 0.f);
        root->setLocalPosition(canvasPoint - canvasHalfSize);
        break;
    }
    }
    // Must be refreshed before PassesInViewTest, which divides by it in the screen modes.
    canvasScale = c->scaleFactor();

    Vector2 view;
    if (ViewSize(view)) {
        if (PassesInViewTest(view)) {
            // The latch holds 1 while the target is out of view. onScreen is written only when the
            // latch flips, so frames spent on one side leave it untouched.
            if (offscreenLatch == 1) {
                onScreen = true;
                offscreenLatch = 0;
            }
            // Forgetting the logged edge and side makes the next clamp report them again, even if
            // they are the same ones.
            loggedEdge_ = loggedSide_ = 0;
        } else {
            if (offscreenLatch == 0) {
                onScreen = false;
                offscreenLatch = 1;
            }
            // The clamp works on a copy. Only overlay mode writes it back to its stored point;
            // cameraScreenPoint and canvasPoint keep the unclamped projection.
            Vector3 p = ProjectedPoint();
            ClampToEdge(p, view, mode == RenderMode::ScreenSpaceOverlay);
            switch (mode) {
            case RenderMode::ScreenSpaceOverlay: screenPoint = p; break;
            case RenderMode::ScreenSpaceCamera:
                root->setPosition(cam->ScreenToWorldPoint(Vector3(p.x, p.y, c->planeDistance)));
                break;
            case RenderMode::WorldSpace: root->setLocalPosition(p - canvasHalfSize); break;
            }
        }
        // Overlay mode sets the root's position only here, once screenPoint holds either the
        // projection or its clamped replacement.
        if (mode == RenderMode::ScreenSpaceOverlay) root->setPosition(screenPoint);
    }

    // The size is written after the in-view test, so a changed boxSize first counts in that test
    // on the next frame.
    root->setSizeDelta(Vector2(static_cast<float>(boxSize.x), static_cast<float>(boxSize.y)));
    if (box) box->color = boxColor;
}

// Follows the line from the centre to the target until it meets the bounds. With centre (400,
// 300), bounds (380, 280) and an offset of (300, 100), the slope is -1/3; the line meets the top
// at x 840, past 380, so the right side wins with (380, 126.67), which ends as (780, 426.67). The
// depth comes back as 0.
void WorldIndicator::ClampToEdge(Vector3& p, Vector2 view, bool logSides) {
    Vector3 centre(view.x / 2.f, view.y / 2.f, 0.f);
    if (canvas->renderMode == RenderMode::WorldSpace) {
        const engine::Rect r = canvasRect ? canvasRect->rect() : engine::Rect();
        centre = Vector3(r.width / 2.f, r.height / 2.f, 0.f);
    }
    screenCenter = centre;
    UnmirrorBehind(p, centre);
    p = p - centre;

    pointingAngle = std::atan2(p.y, p.x) - QuarterTurn;
    // Since the angle starts from straight up, its cosine follows the vertical offset and its sine
    // the negated horizontal one. The slope is therefore -dy/dx, which explains the minus signs in
    // the formulas below.
    slopeCos = std::cos(pointingAngle);
    slopeSin = std::sin(pointingAngle);
    // Straight above the centre the sine is 0 and the slope infinite. Dividing the bound by it
    // gives x 0, the middle of the top edge.
    slope = slopeCos / slopeSin;
    // Kept together with the offset it came from, so PlacePointer can tell whether the angle fits
    // its own offset.
    clampTurn_ = {p.x, p.y, pointingAngle, slopeCos, slopeSin, true};
    const float m = slope;

    inverseReference = Vector2(Inverse(referenceResolution.x), Inverse(referenceResolution.y));
    // The bounds are distances from the centre. A box 96 wide with a reference width of 1920 and a
    // centre at x 960 gives (0.999 - 0.05) * 960 = 911.04, so half the box, 48, still ends just
    // inside 960.
    edgeBounds = Vector3((0.999f - static_cast<float>(boxSize.x) * inverseReference.x) * centre.x,
                         (0.999f - static_cast<float>(boxSize.y) * inverseReference.y) * centre.y, 0.f);
    const Vector3 b = edgeBounds;

    const int edge = slopeCos > 0.f ? 1 : 2; // 1 top, 2 bottom
    p = edge == 1 ? Vector3(-b.y / m, b.y, 0.f) : Vector3(b.y / m, -b.y, 0.f);
    int side = 0; // 1 right, 2 left
    // A side takes over only when the crossing with the top or bottom lies beyond it; x is then
    // pinned to the side and y follows from the slope.
    if (p.x > b.x) {
        p = Vector3(b.x, -b.x * m, 0.f);
        side = 1;
    } else if (p.x < -b.x) {
        p = Vector3(-b.x, b.x * m, 0.f);
        side = 2;
    }
    p = p + centre;

    // Said when the box moves to another edge or side, not every frame it stays there.
    if (!logSides) return;
    if (edge != loggedEdge_) engine::Debug::Log(edge == 1 ? TopEdgeInfo : BottomEdgeInfo);
    if (side != 0 && side != loggedSide_) engine::Debug::Log(side == 1 ? RightSideInfo : LeftSideInfo);
    loggedEdge_ = edge;
    // Side 0 is remembered as well, so leaving a side and coming back to it logs it again.
    loggedSide_ = side;
}

// ---- centre pointer ------------------------------------------------------------------------------

void WorldIndicator::PlacePointer() {
    // The pointer sits at the centre of the view and turns towards the target. The caller has
    // checked the root, the camera and the canvas.
    engine::RectTransform* root = pointerRoot.get();
    engine::Camera* cam = targetCamera.get();
    engine::Canvas* c = canvas.get();
    KeepUnitScale(*root);
    if (engine::Image* bar = pointerBar.get()) bar->setEnabled(showPointerBar);

    const RenderMode mode = c->renderMode;
    // In an unknown mode no new angle is computed, and the pointer keeps its last one.
    const bool known = mode == RenderMode::ScreenSpaceOverlay || mode == RenderMode::ScreenSpaceCamera ||
                       mode == RenderMode::WorldSpace;
    // Only a world canvas measures the pointer in the canvas's own size.
    const Vector2 canvasSize =
        mode == RenderMode::WorldSpace && canvasRect ? canvasRect->sizeDelta() : Vector2(0.f, 0.f);
    // The root positions set in this switch are replaced by the centre further down; the stored
    // points are what the angle is worked out from.
    switch (mode) {
    case RenderMode::ScreenSpaceOverlay:
        pointerOverlayPoint = frameScreen_;
        if (pointerOverlayPoint.z > 1.f) pointerOverlayPoint.z = 1.f;
        break;
    case RenderMode::ScreenSpaceCamera:
        pointerScreenPoint = frameScreen_;
        root->setPosition(
            cam->ScreenToWorldPoint(Vector3(pointerScreenPoint.x, pointerScreenPoint.y, c->planeDistance)));
        break;
    case RenderMode::WorldSpace:
        pointerCanvasHalfSize = Vector3(canvasSize.x / 2.f, canvasSize.y / 2.f, 0.f);
        pointerScreenPoint = frameViewport_;
        pointerCanvasPoint = Vector3(pointerScreenPoint.x * canvasSize.x, pointerScreenPoint.y * canvasSize.y, 0.f);
        root->setLocalPosition(pointerCanvasPoint - pointerCanvasHalfSize);
        break;
    }

    if (known) {
        const float screenW = static_cast<float>(engine::Screen::width());
        const float screenH = static_cast<float>(engine::Screen::height());
        Vector3 p;
        Vector3 centre;
        if (mode == RenderMode::ScreenSpaceOverlay) {
            const Vector3& q = pointerOverlayPoint;
            // The bar's width bounds both axes, as the component has always measured it.
            const float w = root->sizeDelta().x;
            pointerOnScreen = q.z > 0.f && q.x > w && q.x < screenW && q.y > w && q.y < screenH;
            p = q;
            centre = Vector3(screenW / 2.f, screenH / 2.f, 0.f);
        } else {
            pointerViewportPoint = frameViewport_;
            const Vector3& v = pointerViewportPoint;
            // In world mode pointerScreenPoint holds the viewport point, so the depth can be read
            // from the same field in both modes.
            pointerOnScreen = pointerScreenPoint.z > 0.f && v.x > 0.f && v.x < 1.f && v.y > 0.f && v.y < 1.f;
            if (mode == RenderMode::ScreenSpaceCamera) {
                p = pointerScreenPoint;
                centre = Vector3(static_cast<float>(cam->pixelWidth()) / 2.f,
                                 static_cast<float>(cam->pixelHeight()) / 2.f, 0.f);
            } else {
                // pointerCanvasPoint has a depth of 0, so the real depth is supplied here;
                // UnmirrorBehind needs its sign.
                p = Vector3(pointerCanvasPoint.x, pointerCanvasPoint.y, pointerScreenPoint.z);
                centre = Vector3(canvasSize.x / 2.f, canvasSize.y / 2.f, 0.f);
            }
        }
        pointerScreenCenter = centre;
        UnmirrorBehind(p, centre);
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        // Holds when the edge box was clamped this frame from the same offset, which spares a
        // second round of trigonometry.
        if (clampTurn_.set && SameBits(dx, clampTurn_.dx) && SameBits(dy, clampTurn_.dy)) {
            pointerAngle = clampTurn_.angle; // the edge box points the same way this frame
            pointerCos = clampTurn_.cos;
            pointerSin = clampTurn_.sin;
        } else {
            pointerAngle = std::atan2(dy, dx) - QuarterTurn;
            pointerCos = std::cos(pointerAngle);
            pointerSin = std::sin(pointerAngle);
        }
        pointerSlope = pointerCos / pointerSin;

        switch (mode) {
        case RenderMode::ScreenSpaceOverlay: root->setPosition(Vector3(centre.x, centre.y, 0.f)); break;
        case RenderMode::ScreenSpaceCamera:
            root->setPosition(cam->ScreenToWorldPoint(Vector3(centre.x, centre.y, c->planeDistance)));
            break;
        // The local origin of a world canvas is its centre, as in the half-size subtraction above.
        case RenderMode::WorldSpace: root->setLocalPosition(Vector3(0.f, 0.f, 0.f)); break;
        }
    }

    TurnAboutViewAxis(*root, pointerAngle * engine::Mathf::Rad2Deg, pointerTurn_);
    const float length = pointerLength;
    // A length of 100 gives a bar of 100 by 10, while 15 or less gives a square, such as 12 by 12.
    root->setSizeDelta(length > 15.f ? Vector2(length, length / 10.f) : Vector2(length, length));
    if (engine::Image* bar = pointerBar.get()) bar->color = pointerBarColor;
}

} // namespace lh
