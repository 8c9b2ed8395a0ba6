/*
 * Answers ray, sphere-sweep and overlap queries in two stages: the collider grid proposes
 * colliders near the query, then layer and trigger filters and exact shape tests decide. The
 * public overloads funnel into RayHits, SphereHits or Overlaps, or, for the Check forms, into a
 * loop that stops at the first overlap. Single-hit queries collect every hit in a shared scratch
 * list and pick the nearest, while the list forms fill a vector of their own or the caller's.
 * Candidate and scratch buffers are static, so one query must finish with them before another of
 * its kind starts.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

using physics::SweepHit;
using physics::WorldShape;

// An explicit Collide or Ignore overrides the global setting; Ignore matches neither test and
// gives false.
bool HitsTriggers(QueryTriggerInteraction qti) {
    return qti == QueryTriggerInteraction::Collide ||
           (qti == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The trigger choice affects only trigger colliders; solid ones need just their layer's bit in the
// mask. With mask 33, layers 0 and 5 pass.
bool Admitted(const Collider* c, int32_t mask, bool triggers) {
    return (!c->isTrigger || triggers) && LayerMask(mask).Contains(c->gameObject()->layer());
}

// The colliders a query within the box may meet, from the broadphase, in instance-id order, in one
// buffer every query shares (queries run on the main thread).
const std::vector<Collider*>& Candidates(int32_t mask, QueryTriggerInteraction qti, const Vector3& min,
                                         const Vector3& max) {
    // outlives resets: scratch buffers, refilled by every query
    static std::vector<Collider*> near;
    // The returned reference is good only until the next call, which clears and refills this list
    // under anyone still iterating it.
    static std::vector<Collider*> out; // outlives resets: scratch
    physics::ColliderGrid::Query(min, max, near);
    out.clear();
    // Read once, so the whole candidate list is filtered under the same global setting.
    const bool triggers = HitsTriggers(qti);
    for (Collider* c : near)
        if (Admitted(c, mask, triggers)) out.push_back(c);
    return out;
}

// Those along a ray (unit direction) up to `reach`.
const std::vector<Collider*>& RayCandidates(int32_t mask, QueryTriggerInteraction qti, const Vector3& origin,
                                            const Vector3& dir, float reach) {
    // outlives resets: scratch buffers, refilled by every query
    static std::vector<Collider*> near;
    // Separate from the list in Candidates, so a box query does not disturb a ray's candidates;
    // another ray query does.
    static std::vector<Collider*> out; // outlives resets: scratch
    physics::ColliderGrid::QueryRay(origin, dir, reach, near);
    out.clear();
    const bool triggers = HitsTriggers(qti);
    for (Collider* c : near)
        if (Admitted(c, mask, triggers)) out.push_back(c);
    return out;
}

RaycastHit MakeHit(const SweepHit& h, Collider* c) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.triangleIndex = h.triangle;
    hit.collider_ = Ref<Collider>(c);
    return hit;
}

// Equal distances fall back to the instance id, which makes the order repeatable whatever order
// the hits were gathered in. Nearest uses the same rule, so the single-hit result agrees with the
// first entry of a sorted list.
void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider()->GetInstanceID() < b.collider()->GetInstanceID();
    });
}

// Rays: every hit within reach, unsorted.
void RayHits(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask,
             QueryTriggerInteraction qti, std::vector<RaycastHit>& out) {
    // Cleared before the argument checks, so a refused query leaves an empty list and not the hits
    // of the query before it.
    out.clear();
    Vector3 dir = direction.normalized();
    // Written as a negated comparison because NaN fails every comparison: this form refuses NaN as
    // well as negative distances. A distance of 0 is allowed.
    if (dir == Vector3::zero() || !(maxDistance >= 0.f)) return;
    float reach = std::isinf(maxDistance) ? 1e30f : maxDistance;
    // The bounding box and the grid walk stop at 1e7, while the exact test below keeps the full
    // reach. A ray of length 50 uses 50 for both.
    Vector3 end = origin + dir * std::min(reach, 1e7f);
    Vector3 rayMin = Vector3::Min(origin, end), rayMax = Vector3::Max(origin, end);
    for (Collider* c : RayCandidates(mask, qti, origin, dir, std::min(reach, 1e7f))) {
        WorldShape s = c->WorldShapeNow();
        // Cheap rejection before the exact test, against the box of the shape as it stands now.
        if (!physics::AabbOverlap(rayMin, rayMax, s.aabbMin, s.aabbMax)) continue;
        SweepHit h;
        if (physics::RaycastShape(origin, dir, reach, s, Physics::queriesHitBackfaces, h)) out.push_back(MakeHit(h, c));
    }
}

// Sphere sweeps; `withStartOverlaps` keeps the colliders the sphere starts in (at distance 0).
void SphereHits(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int32_t mask,
                QueryTriggerInteraction qti, bool withStartOverlaps, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.normalized();
    // A radius of 0 passes; a negative or NaN one fails the negated comparison, like the distance.
    if (dir == Vector3::zero() || !(maxDistance >= 0.f) || !(radius >= 0.f)) return;
    // Unlike rays, sweeps use the 1e7 limit for the exact test too, so no finite or infinite
    // distance reaches further.
    float reach = std::min(std::isinf(maxDistance) ? 1e7f : maxDistance, 1e7f);
    // The sphere sticks out by its radius around the path of its centre. A sweep along x from 0 to
    // 10 with radius 0.5 needs a box from -0.5 to 10.5, or colliders touched only by the rim would
    // be missed.
    Vector3 pad(radius, radius, radius);
    Vector3 end = origin + dir * reach;
    Vector3 sweepMin = Vector3::Min(origin, end) - pad, sweepMax = Vector3::Max(origin, end) + pad;
    for (Collider* c : Candidates(mask, qti, sweepMin, sweepMax)) {
        WorldShape s = c->WorldShapeNow();
        if (!physics::AabbOverlap(sweepMin, sweepMax, s.aabbMin, s.aabbMax)) continue;
        SweepHit h;
        // The origin is passed as both ends, just as CapsuleQuery describes a sphere by two equal
        // points.
        if (!physics::SweepShape(origin, origin, radius, dir, reach, s, 0.f, -1.f, h)) continue;
        // SphereCast drops these, since a collider at distance 0 would otherwise win over every
        // hit ahead of it.
        if (h.startedInside && !withStartOverlaps) continue;
        out.push_back(MakeHit(h, c));
    }
}

// Results keep the order of the candidates, so they need no sort. The list is cleared first, which
// lets the NonAlloc forms pass the caller's vector straight in.
void Overlaps(const WorldShape& query, int32_t mask, QueryTriggerInteraction qti, std::vector<Collider*>& out) {
    out.clear();
    for (Collider* c : Candidates(mask, qti, query.aabbMin, query.aabbMax))
        if (physics::ShapesOverlap(query, c->WorldShapeNow())) out.push_back(c);
}

// Describes the box by its centre, its three rotated axes and its half sizes. The bounds are
// computed last because they depend on all of these, and the broadphase lookup relies on them.
WorldShape BoxQuery(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation) {
    WorldShape s;
    s.kind = physics::ShapeKind::Box;
    s.center = center;
    s.axis[0] = orientation * Vector3::right();
    s.axis[1] = orientation * Vector3::up();
    s.axis[2] = orientation * Vector3::forward();
    // Negative half sizes count as their absolute value: (-1, 2, 1) describes the same box as (1,
    // 2, 1).
    s.half = Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    s.ComputeAabb();
    return s;
}

// Serves spheres as well as capsules: two equal points have no segment between them, so the kind
// becomes Sphere. A negative radius counts as its absolute value here, whereas sphere sweeps
// refuse it.
WorldShape CapsuleQuery(const Vector3& p0, const Vector3& p1, float radius) {
    WorldShape s;
    s.kind = p0 == p1 ? physics::ShapeKind::Sphere : physics::ShapeKind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    s.ComputeAabb();
    return s;
}

// One pass instead of a sort, since only the first hit is wanted. With no hits it returns false
// and leaves `hit` as the caller had it.
bool Nearest(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    const RaycastHit* best = &hits[0];
    for (const RaycastHit& h : hits)
        if (h.distance < best->distance ||
            (h.distance == best->distance && h.collider()->GetInstanceID() < best->collider()->GetInstanceID()))
            best = &h;
    hit = *best;
    return true;
}

// Shared by Raycast and SphereCast to avoid an allocation per call. Nearest copies the winner out
// before they return, so nothing refers to this list afterwards.
std::vector<RaycastHit>& Scratch() {
    static std::vector<RaycastHit> hits; // outlives resets: scratch, refilled by every query
    return hits;
}

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction qti) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction qti) {
    auto& hits = Scratch();
    RayHits(origin, direction, maxDistance, layerMask, qti, hits);
    return Nearest(hits, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction qti) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction qti) {
    // A vector of its own rather than the scratch list, because it is handed to the caller.
    std::vector<RaycastHit> hits;
    RayHits(origin, direction, maxDistance, layerMask, qti, hits);
    SortHits(hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction qti) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, qti);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int32_t layerMask,
                             QueryTriggerInteraction qti) {
    // The caller's vector grows to hold every hit, so its size on entry is no limit; reusing it
    // between calls saves allocations.
    RayHits(ray.origin(), ray.direction(), maxDistance, layerMask, qti, results);
    SortHits(results);
    return static_cast<int>(results.size());
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int32_t layerMask, QueryTriggerInteraction qti) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int32_t layerMask,
                       QueryTriggerInteraction qti) {
    Vector3 d = end - start;
    // The difference goes in unnormalised, as RayHits normalises it, and its length becomes the
    // reach: from (0, 0, 0) to (3, 0, 4) the ray runs 5 units. Equal end points give a zero
    // direction and therefore no hit.
    return Raycast(start, d, hit, d.magnitude(), layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction qti) {
    auto& hits = Scratch();
    SphereHits(origin, radius, direction, maxDistance, layerMask, qti, false, hits);
    return Nearest(hits, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int32_t layerMask,
                         QueryTriggerInteraction qti) {
    return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int32_t layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    // Colliders the sphere starts in are kept here, and their distance of 0 puts them ahead of
    // hits further along.
    SphereHits(origin, radius, direction, maxDistance, layerMask, qti, true, hits);
    SortHits(hits);
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int32_t layerMask,
                                               QueryTriggerInteraction qti) {
    return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, qti);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int32_t layerMask,
                                           QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    Overlaps(BoxQuery(center, halfExtents, orientation), layerMask, qti, out);
    return out;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                const Quaternion& orientation, int32_t layerMask, QueryTriggerInteraction qti) {
    Overlaps(BoxQuery(center, halfExtents, orientation), layerMask, qti, results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    // Passing the position twice makes a sphere: the midpoint of two equal points is the point
    // itself.
    Overlaps(CapsuleQuery(position, position, radius), layerMask, qti, out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                   int32_t layerMask, QueryTriggerInteraction qti) {
    Overlaps(CapsuleQuery(position, position, radius), layerMask, qti, results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int32_t layerMask, QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    Overlaps(CapsuleQuery(point0, point1, radius), layerMask, qti, out);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int32_t layerMask, QueryTriggerInteraction qti) {
    return CheckCapsule(position, position, radius, layerMask, qti);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int32_t layerMask, QueryTriggerInteraction qti) {
    WorldShape q = BoxQuery(center, halfExtents, orientation);
    // Any overlap settles the answer, so this returns at once and builds no result list.
    for (Collider* c : Candidates(layerMask, qti, q.aabbMin, q.aabbMax))
        if (physics::ShapesOverlap(q, c->WorldShapeNow())) return true;
    return false;
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int32_t layerMask,
                           QueryTriggerInteraction qti) {
    // With equal ends, as CheckSphere passes them, this becomes a sphere test.
    WorldShape q = CapsuleQuery(start, end, radius);
    for (Collider* c : Candidates(layerMask, qti, q.aabbMin, q.aabbMax))
        if (physics::ShapesOverlap(q, c->WorldShapeNow())) return true;
    return false;
}

void Physics::ResetSettings() {
    // These values must match the initialisers in the class, or a test reset and a runtime reset
    // would leave different settings.
    queriesHitTriggers = true;
    queriesHitBackfaces = false;
    gravity = Vector3(0.f, -9.81f, 0.f);
}

} // namespace engine
