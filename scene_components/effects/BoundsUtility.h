// The bounds of an object from whichever of its renderer, collider or 2D collider it has.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

enum class BoundsSource : int32_t { Collider = 0, Collider2D = 1, Renderer = 2, None = 3 };

class BoundsUtility : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingSourcePrefix = "BoundsUtility: ";
    static constexpr std::string_view MissingRendererSuffix = " has no Renderer for its bounds";
    static constexpr std::string_view MissingColliderSuffix = " has no Collider for its bounds";
    static constexpr std::string_view MissingCollider2DSuffix = " has no Collider2D for its bounds";

    BoundsSource boundsSource = BoundsSource::Collider; // until detected
    engine::Vector3 boundsOffset{0.f, 0.f, 0.f};        // kept for callers; the bounds do not use it

    void Awake() override { DetectSource(); }
    // The last kind found wins: a collider over a renderer, a 2D collider over both.
    void DetectSource();
    // Throws std::runtime_error naming the object and the missing kind when the chosen source is gone.
    virtual engine::Bounds GetBounds() const;
    engine::Bounds Bounds() const { return GetBounds(); }
    engine::Vector3 Offset() const { return boundsOffset; }
    void setOffset(const engine::Vector3& offset) { boundsOffset = offset; }
};

} // namespace lh
