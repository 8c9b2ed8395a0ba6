// Rect: containment, overlap and normalised coordinates.
#include "platform/math/Rect.h"

namespace engine {

namespace {

// Returns the same area with non-negative sizes: x = 10, width = -4 becomes x = 6, width = 4.
Rect OrderMinMax(const Rect& rect) {
    Rect result = rect;
    if (result.width < 0.0f) {
        // The corner moves while width is still negative; flipping the sign first would push x the
        // wrong way.
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0.0f) {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

} // namespace

bool Rect::Contains(const Vector2& point) const {
    // With a zero or negative size no point passes: x = 10, width = -4 would need point.x >= 10
    // and point.x < 6.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    // The Vector3 overload drops z, so depth plays no part in the test.
    return OrderMinMax(*this).Contains(point);
}

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    // Both rectangles are ordered first, since either one may have a negative size.
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
    return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalized.x), Mathf::Lerp(rect.yMin(), rect.yMax(), normalized.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
    return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
            Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
}

} // namespace engine
