// The queries' broadphase: a loose uniform grid over the colliders' world bounds on the ground plane,
// kept current from the transforms that moved. Internal to platform/physics.
//
// A collider is binned by its bounds grown by a margin and re-binned only once it leaves them. Its
// transform reports every change of pose (its own or an ancestor's) until the grid reads it again.
// Size fields (centre, radius, size, height, direction), written without a move, are picked up at
// the first query of the next frame; mesh changes at once.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace engine::physics {

class ColliderGrid {
public:
    static constexpr float CellSize = 8.f;
    static constexpr float Margin = 1.f;

    static void Add(Collider* c);
    static void Remove(Collider* c);
    static void ShapeChanged(Collider* c);
    static void Clear();

    // Live participating colliders whose binned bounds meet the box, in instance-id order.
    static void Query(const Vector3& min, const Vector3& max, std::vector<Collider*>& out);
    // Those along the ray (unit direction) up to `reach`, in instance-id order.
    static void QueryRay(const Vector3& origin, const Vector3& direction, float reach, std::vector<Collider*>& out);

    // For tests and benchmarks: how many colliders are binned, and how many re-binnings happened.
    static int count();
    static int rebinCount();
};

} // namespace engine::physics
