// A 2D half-line: an origin and a unit direction.
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

struct Ray2D {
    constexpr Ray2D() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray2D(const Vector2& origin, const Vector2& direction) : origin_(origin), direction_(direction.normalized()) {}

    const Vector2& origin() const { return origin_; }
    void setOrigin(const Vector2& origin) { origin_ = origin; }
    const Vector2& direction() const { return direction_; }
    void setDirection(const Vector2& direction) { direction_ = direction.normalized(); }

    Vector2 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector2 origin_;
    Vector2 direction_;
};

} // namespace engine
