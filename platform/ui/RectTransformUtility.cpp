// Screen points onto rectangle planes.
#include "platform/ui/RectTransformUtility.h"

#include "platform/math/Plane.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Overlay rays start in front of the canvas so that rectangles moved towards the viewer are still hit.
constexpr float OverlayRayStart = 100.f;
} // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& screenPos) {
    if (cam) return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.f));
    // With OverlayRayStart at 100, the point (300, 200) gives a ray from (300, 200, -100) that
    // meets an unturned rectangle at z = 0 after 100 units.
    return Ray(Vector3(screenPos.x, screenPos.y, -OverlayRayStart), Vector3(0, 0, 1));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    worldPoint = Vector3(0, 0, 0);
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, screenPoint);
    // The plane passes through the pivot, and its normal is the rectangle's own -z, so a turned
    // rectangle is hit on its tilted plane.
    Plane plane(rect->rotation() * Vector3(0, 0, -1), rect->position());
    float enter = 0.f;
    // On a miss the caller keeps the zero point set at the top.
    if (!plane.Raycast(ray, enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = Vector2(0, 0);
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    // This undoes the rectangle's position, rotation and scale. The point lies on the rectangle's
    // plane, so its local z is zero but for rounding and can be dropped.
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    // The local point and rect() are both measured from the pivot, so they compare directly. A
    // null rectangle has already returned false above.
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (!cam) return Vector2(worldPoint.x, worldPoint.y);
    Vector3 p = cam->WorldToScreenPoint(worldPoint);
    return Vector2(p.x, p.y);
}

} // namespace engine
