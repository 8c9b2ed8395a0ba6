// An axis-aligned 2D rectangle by position and size (y up), as used for screen and UI areas.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    void setPosition(const Vector2& p) { x = p.x, y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    void setSize(const Vector2& s) { width = s.x, height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    void setCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void setMin(const Vector2& m) { setXMin(m.x), setYMin(m.y); }
    void setMax(const Vector2& m) { setXMax(m.x), setYMax(m.y); }

    // With a negative size, min is still x (or y) and max is x + width: the engine keeps them unsorted.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it was.
    void setXMin(float value) {
        float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    void setYMin(float value) {
        float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    void setXMax(float value) { width = value - x; }
    void setYMax(float value) { height = value - y; }

    void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX, y = newY, width = newWidth, height = newHeight;
    }

    // Min edges inclusive, max edges exclusive. With allowInverse a negative size counts as its mirror.
    bool Contains(const Vector2& point) const;
    bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    // True when the interiors intersect; touching edges do not overlap.
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;

    // (0,0) is the min corner and (1,1) the max corner; coordinates are clamped to the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedRectCoordinates);
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace engine
