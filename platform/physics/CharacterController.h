// The character controller: an upright capsule moved by Move with collide-and-slide against the
// other (non-trigger) colliders, climbing steps up to stepOffset and no slopes steeper than
// slopeLimit. It has no gravity of its own; direct transform writes are simply taken as they are.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) { return (flags & f) != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.f;
    float slopeLimit = 45.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (a displacement, not a speed) as far as the colliders allow; returns where
    // it touched; the transform moves at once. A motion shorter than minMoveDistance does not move
    // and returns None; an inactive or disabled controller logs a warning and returns None.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (units per second, y ignored) for this frame's delta, falling under
    // Physics::gravity while not grounded; true when grounded afterwards.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The displacement of the last Move over that frame's delta.
    Vector3 velocity() const { return velocity_; }

    physics::WorldShape WorldShapeNow() const override;

private:
    struct Capsule {
        Vector3 bottom, top; // segment ends relative to the transform position
        float radius;
    };
    Capsule CapsuleNow() const;
    bool Sweep(const Capsule& cap, const Vector3& pos, const Vector3& dir, float distance,
               physics::SweepHit& hit) const;
    void Depenetrate(const Capsule& cap, Vector3& pos) const;
    CollisionFlags Slide(const Capsule& cap, Vector3& pos, const Vector3& motion, bool* landedWalkable,
                         bool stopOnWalkable) const;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0, 0, 0};
    float simpleFallSpeed_ = 0.f;
};

} // namespace engine
