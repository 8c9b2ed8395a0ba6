// A collider's shape placed in the world, and the geometry the queries, triggers and the
// character controller share: closest points, ray tests, overlaps and swept spheres/capsules.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace engine::physics {

struct Triangle {
    Vector3 a, b, c;
};

enum class ShapeKind { Sphere, Capsule, Box, Mesh };

// Spheres and capsules are a core (a point or a segment p0..p1) grown by `radius`; boxes are
// oriented (centre, three unit axes, half extents); meshes are a list of world triangles.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 p0, p1;
    float radius = 0.f;
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half;
    const std::vector<Triangle>* triangles = nullptr;
    Vector3 aabbMin, aabbMax;

    bool Rounded() const { return kind == ShapeKind::Sphere || kind == ShapeKind::Capsule; }
    void ComputeAabb();
};

// Closest points between a query segment (or point) and a shape's core.
struct Closest {
    float distance = 0.f;
    Vector3 onQuery;
    Vector3 onShape;
    int triangle = -1;
};

struct SweepHit {
    float distance = 0.f;
    Vector3 normal;
    Vector3 point;
    int triangle = -1;
    bool startedInside = false;
};

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
Vector3 ClosestOnTriangle(const Vector3& p, const Triangle& t);
Closest SegmentToCore(const Vector3& a, const Vector3& b, const WorldShape& shape);

// Closest point of the shape (solid for boxes, spheres and capsules, the surface for meshes);
// a point inside is returned as it is.
Vector3 ClosestPointOnShape(const Vector3& p, const WorldShape& shape);

bool AabbOverlap(const Vector3& minA, const Vector3& maxA, const Vector3& minB, const Vector3& maxB);

// The first entry of a ray into the shape within maxDistance; a ray starting inside a solid
// shape misses it. Mesh triangles are hit from the front only unless `backfaces`; a back-face hit
// reports the triangle's own normal (pointing along the ray), not one turned towards it.
bool RaycastShape(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& shape, bool backfaces,
                  SweepHit& hit);

// Touching counts. Two meshes never overlap (their surfaces only meet other shapes).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Moves the rounded query (segment a..b grown by r) along unit `dir` up to maxDistance and reports
// the first time its gap to the shape falls to `skin`. A start within `band` of the shape is a hit
// at distance 0 only when moving towards it (so sliding along a floor is free); with band < 0 a
// start overlap is reported with startedInside.
bool SweepShape(const Vector3& a, const Vector3& b, float r, const Vector3& dir, float maxDistance,
                const WorldShape& shape, float skin, float band, SweepHit& hit);

} // namespace engine::physics
