// The arcade field's half-width rule shared by the ship and the formation for their side limits.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"

namespace lh::arcade {

struct ArcadeLayout {
    // The field's local scale x is its width, centred on world x = 0.
    static engine::Vector3 HalfExtent(const engine::Transform& field, float width) {
        return engine::Vector3::right() * (field.localScale().x * 0.5f + width * 0.5f);
    }
    static float HalfWidth(const engine::Transform& field, float width) { return HalfExtent(field, width).x; }
};

} // namespace lh::arcade
