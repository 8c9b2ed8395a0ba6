// Queries of the 2D colliders and the 2D physics settings. A query sees the colliders where their
// transforms stand now; colliders that are disabled or on inactive objects are never hit.
//
// Order: several colliders under a point (or at the same distance along a ray) come lowest world z
// first, then in creation order.
#pragma once

#include <cstdint>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

class Physics2D {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;

    static inline Vector2 gravity{0.f, -9.81f};
    static inline ResetWithRuntime gravityReset_{gravity};
    static inline bool queriesHitTriggers = true;
    static inline ResetWithRuntime queriesHitTriggersReset_{queriesHitTriggers};

    // A zero direction (or a zero distance) makes it a point query: the collider containing the
    // origin. Otherwise the nearest collider along the ray within `distance`; one containing the
    // origin is hit at fraction 0 with the normal against the direction.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Mathf::Infinity,
                                int32_t layerMask = DefaultRaycastLayers);
    // The collider containing the point, in the query order above; null when none.
    static Collider2D* OverlapPoint(const Vector2& point, int32_t layerMask = DefaultRaycastLayers);
};

} // namespace engine
