/*
 * Moves an upright capsule through the scene's colliders without forces. Move first pushes the
 * capsule out of overlaps, then slides it along the vertical and horizontal parts of the motion,
 * and may replace that result with a second attempt over a step. Slide advances by repeated calls
 * to Sweep, which finds the nearest obstacle. All of this works on trial positions; the transform
 * is written once at the end, along with the velocity, flags and grounded state that SimpleMove
 * relies on for its next fall speed.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {

using physics::SweepHit;
using physics::WorldShape;

// The controller rests this far from what it touches, so the next move starts clear of it.
constexpr float ContactGap = 0.001f;
// Within this of a surface a move towards it counts as touching at once.
constexpr float TouchBand = 2.f * ContactGap;
// Normals steeper than this (in y) count as ground or ceiling rather than a side.
constexpr float FloorY = 0.1f;
// Each iteration deals with one contact; motion still left after the last is dropped.
constexpr int SlideIterations = 6;

// SegmentToCore measures to a shape's core, so a rounded shape's radius has to be subtracted
// separately.
float ShapeRadius(const WorldShape& s) { return s.Rounded() ? s.radius : 0.f; }

Vector3 Horizontal(const Vector3& v) { return Vector3(v.x, 0.f, v.z); }

CollisionFlags Classify(const Vector3& normal) {
    if (normal.y > FloorY) return CollisionFlags::Below;
    if (normal.y < -FloorY) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

} // namespace

// The ends are offsets from the transform's position, so one capsule can be tested at trial
// positions without moving the object.
CharacterController::Capsule CharacterController::CapsuleNow() const {
    const Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Capsule c;
    c.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    float half = std::max(0.f, std::fabs(height) * std::fabs(scale.y) * 0.5f - c.radius);
    // Always upright, whatever the object's rotation.
    Vector3 mid = t->TransformPoint(center) - t->position();
    c.bottom = mid - Vector3(0, half, 0);
    c.top = mid + Vector3(0, half, 0);
    return c;
}

physics::WorldShape CharacterController::WorldShapeNow() const {
    Capsule c = CapsuleNow();
    Vector3 pos = transform()->position();
    WorldShape s;
    s.kind = physics::ShapeKind::Capsule;
    s.p0 = pos + c.bottom;
    s.p1 = pos + c.top;
    s.center = (s.p0 + s.p1) * 0.5f;
    s.radius = c.radius;
    s.ComputeAabb();
    return s;
}

bool CharacterController::Sweep(const Capsule& cap, const Vector3& pos, const Vector3& dir, float distance,
                                SweepHit& hit) const {
    // Writes `hit` only when something is found; callers must not read it after a false return.
    std::vector<Collider*> list;
    physics::PhysicsWorld::Colliders(list);
    Vector3 a = pos + cap.bottom, b = pos + cap.top;
    Vector3 end = dir * distance;
    // Padding by the touch band as well as the radius keeps surfaces that are merely close from
    // being culled before the exact test.
    Vector3 pad(cap.radius + TouchBand, cap.radius + TouchBand, cap.radius + TouchBand);
    Vector3 mn = Vector3::Min(Vector3::Min(a, b), Vector3::Min(a + end, b + end)) - pad;
    Vector3 mx = Vector3::Max(Vector3::Max(a, b), Vector3::Max(a + end, b + end)) + pad;
    bool found = false;
    for (Collider* c : list) {
        // Triggers do not block, and neither do other colliders on the controller's own object.
        if (c == this || c->isTrigger || c->gameObject() == gameObject()) continue;
        WorldShape s = c->WorldShapeNow();
        if (!physics::AabbOverlap(mn, mx, s.aabbMin, s.aabbMax)) continue;
        SweepHit h;
        if (!physics::SweepShape(a, b, cap.radius, dir, distance, s, ContactGap, TouchBand, h)) continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

void CharacterController::Depenetrate(const Capsule& cap, Vector3& pos) const {
    std::vector<Collider*> list;
    // Leaving one collider can push the capsule into another, so passes repeat until nothing
    // moves, four at most.
    for (int pass = 0; pass < 4; ++pass) {
        physics::PhysicsWorld::Colliders(list);
        bool moved = false;
        for (Collider* c : list) {
            if (c == this || c->isTrigger || c->gameObject() == gameObject()) continue;
            WorldShape s = c->WorldShapeNow();
            physics::Closest cl = physics::SegmentToCore(pos + cap.bottom, pos + cap.top, s);
            float gap = cl.distance - cap.radius - ShapeRadius(s);
            // Overlaps shallower than 0.0001 are tolerated, which lets the passes settle.
            if (gap >= -1e-4f) continue;
            // When the capsule's segment touches the core there is no separating direction, so it
            // is pushed up.
            Vector3 n = cl.distance > 1e-6f ? (cl.onQuery - cl.onShape) / cl.distance : Vector3::up();
            // At core distance 0.4 from a box with capsule radius 0.5, the gap is -0.1 and the
            // push 0.101.
            pos += n * (-gap + ContactGap);
            moved = true;
        }
        if (!moved) return;
    }
}

CollisionFlags CharacterController::Slide(const Capsule& cap, Vector3& pos, const Vector3& motion, bool* landedWalkable,
                                          bool stopOnWalkable) const {
    CollisionFlags flags = CollisionFlags::None;
    // A limit of 45 degrees gives about 0.707: a normal with y 0.5 then still counts as Below but
    // is not walkable.
    float cosLimit = std::cos(std::clamp(slopeLimit, 0.f, 180.f) * Mathf::Deg2Rad);
    Vector3 remaining = motion;
    Vector3 previousNormal;
    bool hasPrevious = false;
    for (int i = 0; i < SlideIterations; ++i) {
        float dist = remaining.magnitude();
        if (dist < 1e-6f) break;
        Vector3 dir = remaining / dist;
        SweepHit hit;
        if (!Sweep(cap, pos, dir, dist, hit)) {
            pos += remaining;
            break;
        }
        pos += dir * hit.distance;
        Vector3 n = hit.normal;
        flags |= Classify(n);
        bool walkable = n.y >= cosLimit && n.y > FloorY;
        if (landedWalkable && walkable) *landedWalkable = true;
        if (walkable && stopOnWalkable) break; // standing on ground: no creeping downhill
        Vector3 left = dir * (dist - hit.distance);
        // Removes the part of the leftover motion that points along the normal, leaving the part
        // along the surface.
        Vector3 slide = left - n * Vector3::Dot(left, n);
        // A slope too steep to walk acts as a wall: no height is gained by pushing into it.
        bool steep = n.y > FloorY && n.y < cosLimit;
        // Only motion that was not already rising is treated this way; a deliberate upward move
        // may still slide up the slope.
        if (steep && slide.y > 0.f && left.y <= 0.f) {
            Vector3 wall = Horizontal(n).normalized();
            slide = left - wall * Vector3::Dot(left, wall);
            slide.y = std::min(slide.y, 0.f);
        }
        // Caught between two surfaces: follow their crease.
        if (hasPrevious && Vector3::Dot(slide, previousNormal) < -1e-6f) {
            Vector3 crease = Vector3::Cross(previousNormal, n).normalized();
            slide = crease * Vector3::Dot(slide, crease);
        }
        if (Vector3::Dot(slide, motion) <= 0.f) break; // never back against the intended move
        previousNormal = n;
        hasPrevious = true;
        remaining = slide;
    }
    return flags;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("CharacterController.Move called on inactive controller");
        return CollisionFlags::None;
    }
    // Too short a move zeroes the velocity but leaves flags_ and grounded_ from the last full
    // move.
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero();
        return CollisionFlags::None;
    }
    Transform* t = transform();
    Vector3 start = t->position();
    Capsule cap = CapsuleNow();
    Vector3 origin = start;
    Depenetrate(cap, origin);

    // Vertical and horizontal parts apart, as the engine's controller does: rising first, falling
    // last, so that gravity settles on walkable ground instead of sliding down it.
    Vector3 horizontal = Horizontal(motion);
    Vector3 vertical(0.f, motion.y, 0.f);
    Vector3 pos = origin;
    CollisionFlags flags = CollisionFlags::None;
    if (motion.y > 0.f) flags |= Slide(cap, pos, vertical, nullptr, false);
    flags |= Slide(cap, pos, horizontal, nullptr, false);
    if (motion.y < 0.f) flags |= Slide(cap, pos, vertical, nullptr, true);

    // Blocked sideways: try again lifted by the step offset, then set down onto the step.
    float wanted = horizontal.magnitude();
    // Steps are not tried while rising, nor without a horizontal direction to measure progress
    // along.
    if (stepOffset > 0.f && wanted > 1e-5f && motion.y <= 0.f) {
        Vector3 along = horizontal / wanted;
        float progress = Vector3::Dot(pos - origin, along);
        if (progress < wanted * 0.99f) {
            // Starts again from the origin, not from where the first attempt stopped, so the step
            // replaces that attempt whole.
            Vector3 stepped = origin;
            SweepHit up;
            // A low ceiling shortens the lift.
            float lift = Sweep(cap, stepped, Vector3::up(), stepOffset, up) ? up.distance : stepOffset;
            stepped.y += lift;
            CollisionFlags stepFlags = Slide(cap, stepped, horizontal, nullptr, false);
            bool landed = false;
            // Undoes the lift and adds the requested fall: lift 0.3 with motion.y -0.1 goes down
            // 0.4.
            stepFlags |= Slide(cap, stepped, Vector3(0.f, -(lift - motion.y), 0.f), &landed, true);
            float stepProgress = Vector3::Dot(stepped - origin, along);
            bool within = stepped.y - origin.y <= stepOffset + TouchBand;
            // The step counts only if it ends on walkable ground, within the step height, and gets
            // further than the plain slide.
            if (landed && within && stepProgress > progress + 1e-4f) {
                pos = stepped;
                flags = stepFlags | CollisionFlags::Below;
            }
        }
    }

    t->setPosition(pos);
    float dt = Time::deltaTime();
    // Measured from before the overlap push, so that push is part of the velocity; a zero time
    // step gives zero rather than a division by zero.
    velocity_ = dt > 0.f ? (pos - start) / dt : Vector3::zero();
    flags_ = flags;
    // Includes slopes too steep to walk, as Classify ignores the slope limit.
    grounded_ = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime();
    // In the air the speed builds up: gravity -10 with steps of 0.02 gives -0.2, then -0.4. On the
    // ground it restarts at 0.
    simpleFallSpeed_ = grounded_ ? 0.f : simpleFallSpeed_ + Physics::gravity.y * dt;
    // The small downward part while grounded keeps the capsule pressed to the floor, so that Move
    // can report Below again.
    Move(Vector3(speed.x, simpleFallSpeed_ + (grounded_ ? Physics::gravity.y * dt : 0.f), speed.z) * dt);
    return grounded_;
}

} // namespace engine
