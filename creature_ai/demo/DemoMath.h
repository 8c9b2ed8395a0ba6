// Small stateless vector helpers of the demonstration.
#pragma once

#include "platform/math/Vector2.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

struct DemoMath {
    // The z of the 3D cross product.
    static float Cross2D(const engine::Vector2& a, const engine::Vector2& b);
    static float Distance2D(const engine::Vector2& a, const engine::Vector2& b);
    // b projected onto the direction of a; zero when a is too short to have one.
    static engine::Vector2 Project2D(const engine::Vector2& a, const engine::Vector2& b);
    // World position zero, local rotation identity, local scale one.
    static void ResetTransform(engine::Transform* t);
};

} // namespace lh::creatures
