/*
 * Computes a 2D cross product, distance and projection, and returns a transform to neutral values.
 */
#include "creature_ai/demo/DemoMath.h"

#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

float DemoMath::Cross2D(const engine::Vector2& a, const engine::Vector2& b) { return a.x * b.y - a.y * b.x; }

float DemoMath::Distance2D(const engine::Vector2& a, const engine::Vector2& b) { return (b - a).magnitude(); }

engine::Vector2 DemoMath::Project2D(const engine::Vector2& a, const engine::Vector2& b) {
    // For a = (2, 0) and b = (3, 4), n is (1, 0) and the result (3, 0). The length test avoids
    // normalizing a near-zero vector.
    const engine::Vector2 n = a.magnitude() > 1e-5f ? a.normalized() : engine::Vector2{0.f, 0.f};
    return n * engine::Vector2::Dot(b, n);
}

void DemoMath::ResetTransform(engine::Transform* t) {
    if (!t) return;
    t->setPosition({0.f, 0.f, 0.f});
    t->setLocalRotation(engine::Quaternion::identity());
    t->setLocalScale({1.f, 1.f, 1.f});
}

} // namespace lh::creatures
