// A 3D half-line: an origin and a unit direction.
#pragma once

#include "platform/math/Vector3.h"

namespace engine {

struct Ray {
    constexpr Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

    const Vector3& origin() const { return origin_; }
    void setOrigin(const Vector3& origin) { origin_ = origin; }
    const Vector3& direction() const { return direction_; }
    void setDirection(const Vector3& direction) { direction_ = direction.normalized(); }

    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

} // namespace engine
