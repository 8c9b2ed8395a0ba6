/*
 * Answers point and ray queries against the 2D world. Callbacks turn each reported fixture back
 * into its collider through the user data, drop those Wanted rejects and keep the best one, with
 * Before settling ties. Raycast calls OverlapPoint first, which finds a collider around the origin
 * and also syncs the transforms before the ray is cast.
 */
#include "platform/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

using physics2d::PhysicsWorld2D;

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

bool Wanted(const Collider2D* c, int32_t layerMask) {
    if (c->isTrigger && !Physics2D::queriesHitTriggers) return false;
    // The mask has one bit per layer: layer 3 passes when the mask contains 8.
    return (layerMask & (1 << c->gameObject()->layer())) != 0;
}

// Lowest world z first, then creation order.
bool Before(const Collider2D* a, const Collider2D* b) {
    if (a->worldZ() != b->worldZ()) return a->worldZ() < b->worldZ();
    return a->GetInstanceID() < b->GetInstanceID();
}

struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    int32_t layerMask;
    Collider2D* best = nullptr;

    bool ReportFixture(b2Fixture* fixture) override {
        // The world query matches only the enlarged broad-phase boxes, so the exact shape is
        // tested here.
        if (!fixture->TestPoint(point)) return true;
        Collider2D* c = ColliderOf(fixture);
        if (Wanted(c, layerMask) && (!best || Before(c, best))) best = c;
        // Returning true continues the search, so overlapping colliders are all compared.
        return true;
    }
};

struct RayQuery final : b2RayCastCallback {
    int32_t layerMask;
    Collider2D* best = nullptr;
    float fraction = 1.f;
    b2Vec2 point, normal;

    float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
        Collider2D* c = ColliderOf(fixture);
        // In Box2D -1 skips this fixture and leaves the ray's length unchanged.
        if (!Wanted(c, layerMask)) return -1.f;
        // Fixtures do not arrive sorted by distance. The !best test lets a first hit at exactly
        // fraction 1 count.
        if (!best || f < fraction || (f == fraction && Before(c, best))) {
            best = c;
            fraction = f;
            point = p;
            normal = n;
        }
        return f; // clip: ties at this fraction still report
    }
};

} // namespace

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider();
    return c ? c->transform() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int32_t layerMask) {
    b2World* world = PhysicsWorld2D::Existing();
    if (!world) return nullptr; // nothing was ever added
    PhysicsWorld2D::SyncTransforms();
    PointQuery query;
    query.point.Set(point.x, point.y);
    query.layerMask = layerMask;
    b2AABB box;
    box.lowerBound = query.point;
    box.upperBound = query.point;
    world->QueryAABB(&query, box);
    return query.best;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask) {
    RaycastHit2D hit;
    // NaN needs its own test, since NaN < 0 is false.
    if (std::isnan(distance) || distance < 0.f) return hit;
    if (direction.x == 0.f && direction.y == 0.f) {
        // The tracing boards' point query, once per pressed frame.
        hit.collider_ = OverlapPoint(origin, layerMask);
        hit.point = origin;
        return hit;
    }
    const float length = direction.magnitude();
    // The engine's queries start inside colliders: one containing the origin is the nearest.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        // Box2D's ray cast misses a shape that contains the origin, so this case is settled
        // beforehand.
        hit.collider_ = inside;
        hit.point = origin;
        // With no surface crossed, the normal faces back along the ray: direction (0, 2) gives (0,
        // -1).
        hit.normal = length > 0.f ? Vector2(-direction.x / length, -direction.y / length) : Vector2::zero();
        return hit;
    }
    // Box2D needs a ray with some length, so a zero distance can only hit through the overlap test
    // above.
    if (length <= 0.f || distance == 0.f) return hit;
    // An infinite reach times a zero direction component would be NaN, so the ray is cut at 1e6
    // units and anything farther is missed.
    const float reach = std::isinf(distance) ? 1e6f : distance;
    const Vector2 end = origin + direction / length * reach;
    RayQuery query;
    query.layerMask = layerMask;
    PhysicsWorld2D::World().RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (!query.best) return hit;
    hit.collider_ = query.best;
    hit.point = {query.point.x, query.point.y};
    hit.normal = {query.normal.x, query.normal.y};
    hit.fraction = query.fraction;
    // The fraction is relative to the cast segment: 0.25 of a reach of 10 is a distance of 2.5.
    hit.distance = query.fraction * reach;
    return hit;
}

} // namespace engine
