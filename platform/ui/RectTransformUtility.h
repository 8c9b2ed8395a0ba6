// Conversions between screen points and the planes of UI rectangles. `cam` is the camera the
// screen point belongs to: null for a screen-space overlay canvas, whose world units are pixels.
#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The ray through a screen point: the camera's, or straight into the screen (+z) for overlays.
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPos);

    // True when the ray through the point meets the rectangle's plane in front of it, inside the
    // rectangle or not; `worldPoint` is where (zero when not).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    // The same point in the rectangle's local space, relative to its pivot.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* cam = nullptr);

    // Overlay (no camera): the world point's x and y are already pixels.
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
};

} // namespace engine
