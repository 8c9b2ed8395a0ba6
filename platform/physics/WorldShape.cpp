/*
 * Answers closest-point, ray, overlap and sweep queries on shapes already placed in the world.
 * Spheres and capsules are a core segment p0-p1 with a radius around it, boxes a centre with axes
 * and half extents, and meshes a triangle list searched one by one. Distances are measured between
 * cores and the radii taken off afterwards, so one segment routine serves both round kinds. Ray
 * and sweep directions and box axes must have unit length. ComputeAabb has to run before
 * ShapesOverlap, which rejects pairs by their stored bounds first.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// A golden step keeps 0.618 of the interval, so 40 leave about 4e-9 of it; 32 halvings leave about
// 2e-10. Both are finer than a float can resolve near the far end.
constexpr int GoldenSteps = 40;
constexpr int BisectSteps = 32;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Len(const Vector3& v) { return std::sqrt(Vector3::Dot(v, v)); }

// Turns p into box coordinates and clamps each to its half extent, which works only while the axes
// are perpendicular and of unit length. A point inside comes back as itself, at distance 0.
Vector3 ClosestOnBox(const Vector3& p, const WorldShape& box) {
    Vector3 d = p - box.center;
    Vector3 out = box.center;
    for (int i = 0; i < 3; ++i) {
        float u = Clamp(Vector3::Dot(d, box.axis[i]), -box.half[i], box.half[i]);
        out += box.axis[i] * u;
    }
    return out;
}

// Minimum of a convex function on [lo, hi] by golden section; returns the argument.
template <class F> float MinimizeConvex(F&& f, float lo, float hi, float& best) {
    constexpr float InvPhi = 0.618033988f;
    float a = lo, b = hi;
    float c = b - (b - a) * InvPhi, d = a + (b - a) * InvPhi;
    float fc = f(c), fd = f(d);
    for (int i = 0; i < GoldenSteps; ++i) {
        // The ratio makes one inner point of the shortened interval coincide with one already
        // evaluated, so its value is carried over and each step calls f only once. That matters
        // because f may be a whole closest-point query.
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - (b - a) * InvPhi;
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + (b - a) * InvPhi;
            fd = f(d);
        }
    }
    float t = fc <= fd ? c : d;
    best = std::min(fc, fd);
    // The ends themselves, which golden section only approaches.
    float flo = f(lo), fhi = f(hi);
    // A tie goes to lo, so a function that is flat over the whole interval yields its start.
    if (flo <= best) {
        best = flo;
        t = lo;
    }
    if (fhi < best) {
        best = fhi;
        t = hi;
    }
    return t;
}

// Finds the closest points of the two infinite lines, clamps s to its segment, derives t from it,
// and if t leaves 0..1 clamps t and solves s again. Points (spheres) are segments of zero length
// and are split off first, since a or e would be a zero divisor.
Closest SegmentToSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.f, t = 0.f;
    constexpr float Epsilon = 1e-12f;
    if (a <= Epsilon && e <= Epsilon) {
        s = t = 0.f;
    } else if (a <= Epsilon) {
        t = Clamp(f / e, 0.f, 1.f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= Epsilon) {
            s = Clamp(-c / a, 0.f, 1.f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t follows from
            // it.
            s = denom > Epsilon ? Clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // From (0,0) to (10,0) against (3,1) to (4,2), the lines give s = 0.2 and t = -1. With
            // t held at 0, s becomes 30 / 100 = 0.3, the point right below (3,1).
            if (t < 0.f) {
                t = 0.f;
                s = Clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = Clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    Closest out;
    out.onQuery = p1 + d1 * s;
    out.onShape = p2 + d2 * t;
    out.distance = Len(out.onQuery - out.onShape);
    return out;
}

// Segment against a convex core given by its closest-point function.
template <class ClosestFn> Closest SegmentToConvex(const Vector3& a, const Vector3& b, ClosestFn&& closest) {
    Closest out;
    Vector3 ab = b - a;
    float s = 0.f;
    // A segment of zero length keeps s = 0 and costs a single closest-point call.
    if (Vector3::Dot(ab, ab) > 1e-14f) {
        float best = 0.f;
        // The squared distance to a convex set is convex along a line, so the search cannot settle
        // in a false minimum. This would not hold for a whole mesh, which is why meshes go through
        // here triangle by triangle.
        s = MinimizeConvex(
            [&](float u) {
                Vector3 p = a + ab * u;
                Vector3 q = closest(p);
                return Vector3::Dot(p - q, p - q);
            },
            0.f, 1.f, best);
    }
    out.onQuery = a + ab * s;
    out.onShape = closest(out.onQuery);
    out.distance = Len(out.onQuery - out.onShape);
    return out;
}

Closest SegmentToTriangle(const Vector3& a, const Vector3& b, const Triangle& tri) {
    return SegmentToConvex(a, b, [&](const Vector3& p) { return ClosestOnTriangle(p, tri); });
}

void TriangleAabb(const Triangle& t, Vector3& mn, Vector3& mx) {
    mn = Vector3::Min(t.a, Vector3::Min(t.b, t.c));
    mx = Vector3::Max(t.a, Vector3::Max(t.b, t.c));
}

// Squared distance between two boxes, a lower bound for whatever they contain. Overlapping axes
// add nothing; gaps of 3 and 4 on two axes give 25.
float AabbSqrGap(const Vector3& minA, const Vector3& maxA, const Vector3& minB, const Vector3& maxB) {
    float sum = 0.f;
    for (int i = 0; i < 3; ++i) {
        float gap = std::max(minA[i] - maxB[i], minB[i] - maxA[i]);
        if (gap > 0.f) sum += gap * gap;
    }
    return sum;
}

// Solves for the entry point with the squared term taken as 1, hence the unit direction. From 5
// away straight at a radius of 1: b = -5, cc = 24, disc = 1, t = 4.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc <= 0.f) return false; // inside
    // The origin is outside and the ray is heading away from the centre.
    if (b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.f;
}

bool RayTriangle(const Vector3& o, const Vector3& d, const Triangle& tri, bool backfaces, float& t, Vector3& n) {
    Vector3 e1 = tri.b - tri.a, e2 = tri.c - tri.a;
    Vector3 face = Vector3::Cross(e1, e2);
    float faceLen = Len(face);
    // A triangle without area has no normal, and dividing by its length would spread NaN into the
    // hit.
    if (faceLen < 1e-12f) return false;
    face = face / faceLen;
    float facing = Vector3::Dot(d, face);
    // The front is the side that Cross(e1, e2) points to; a ray running with that normal meets the
    // back.
    if (facing >= 0.f && !backfaces) return false;
    Vector3 p = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.f / det;
    Vector3 s = o - tri.a;
    // u and v are the hit's weights for corners b and c. Both must be at least 0 and sum to at
    // most 1, otherwise the ray crosses the plane outside the triangle.
    float u = Vector3::Dot(s, p) * inv;
    if (u < 0.f || u > 1.f) return false;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(d, q) * inv;
    if (v < 0.f || u + v > 1.f) return false;
    t = Vector3::Dot(e2, q) * inv;
    if (t < 0.f) return false;
    // A back-face hit reports the face's own normal, so callers can tell they left the mesh.
    n = face;
    return true;
}

// Cuts the ray with the pair of faces on each axis and intersects the resulting intervals; the
// latest entry decides the distance and the face.
bool RayBox(const Vector3& origin, const Vector3& dir, const WorldShape& box, float& t, Vector3& n) {
    Vector3 rel = origin - box.center;
    float tMin = -Infinity, tMax = Infinity;
    int entryAxis = -1;
    float entrySign = 0.f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(rel, box.axis[i]);
        float d = Vector3::Dot(dir, box.axis[i]);
        float h = box.half[i];
        if (o < -h || o > h) inside = false;
        // A ray parallel to these faces either stays between them, and the axis puts no limit on
        // t, or can never hit.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        float sign = -1.f; // entering through the -h face
        // From o = 5 with d = -1 and h = 1, the faces come at 6 and 4. Swapping makes 4 the entry,
        // through the +h face, so the normal points along +axis.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.f;
        }
        if (t1 > tMin) {
            tMin = t1;
            entryAxis = i;
            entrySign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // A ray that starts inside reports no hit, as with spheres and capsules.
    if (inside || entryAxis < 0 || tMin < 0.f) return false;
    t = tMin;
    n = box.axis[entryAxis] * entrySign;
    return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const WorldShape& cap, float& t, Vector3& n) {
    Vector3 axis = cap.p1 - cap.p0;
    float len = Len(axis);
    float r = cap.radius;
    if (Len(o - ClosestOnSegment(o, cap.p0, cap.p1)) <= r) return false; // inside
    float best = Infinity;
    if (len > 1e-6f) {
        Vector3 u = axis / len;
        Vector3 m = o - cap.p0;
        // Removing the parts along the axis reduces the side wall to a circle in the plane across
        // it. The reduced direction is shorter than 1, so its squared length a stays in the
        // quadratic.
        Vector3 mo = m - u * Vector3::Dot(m, u);
        Vector3 dn = d - u * Vector3::Dot(d, u);
        float a = Vector3::Dot(dn, dn);
        // A ray along the axis cannot cross the side wall and is left to the end spheres.
        if (a > 1e-12f) {
            float b = Vector3::Dot(mo, dn);
            float c = Vector3::Dot(mo, mo) - r * r;
            float disc = b * b - a * c;
            if (disc >= 0.f) {
                float tc = (-b - std::sqrt(disc)) / a;
                float s = Vector3::Dot(m + d * tc, u);
                // The wall was solved as endless, so a hit counts only between the two ends.
                if (tc >= 0.f && s >= 0.f && s <= len) best = tc;
            }
        }
    }
    float ts;
    // Both spheres lie within the capsule, so their entries cannot come before the true surface
    // hit and the minimum is right even where a sphere is hidden inside the wall.
    if (RaySphere(o, d, cap.p0, r, ts)) best = std::min(best, ts);
    if (RaySphere(o, d, cap.p1, r, ts)) best = std::min(best, ts);
    if (best == Infinity) return false;
    t = best;
    Vector3 p = o + d * t;
    n = (p - ClosestOnSegment(p, cap.p0, cap.p1)).normalized();
    return true;
}

// Separating axis test of an oriented box against a convex point set (triangle or box corners).
bool SeparatedOn(const Vector3& axis, const WorldShape& box, const Vector3* pts, int count, float otherRadius) {
    // Crossing two parallel edges gives a near-zero axis, which proves nothing; the other axes
    // decide.
    if (Vector3::Dot(axis, axis) < 1e-10f) return false;
    float r = 0.f;
    // Half the width of the box along the axis. The axis is not normalised because both
    // projections grow with its length alike; that works only with the otherRadius of 0 that the
    // callers pass.
    for (int i = 0; i < 3; ++i) r += box.half[i] * std::fabs(Vector3::Dot(box.axis[i], axis));
    float mn = Infinity, mx = -Infinity;
    for (int i = 0; i < count; ++i) {
        float p = Vector3::Dot(pts[i] - box.center, axis);
        mn = std::min(mn, p);
        mx = std::max(mx, p);
    }
    // The comparison is strict, so shapes that just touch are not separated.
    return mn - otherRadius > r || mx + otherRadius < -r;
}

bool BoxTriangle(const WorldShape& box, const Triangle& tri) {
    // Thirteen axes settle a box against a triangle: three box axes, the triangle's normal and
    // nine edge cross products. The first one with a gap ends the test.
    const Vector3 pts[3] = {tri.a, tri.b, tri.c};
    const Vector3 edges[3] = {tri.b - tri.a, tri.c - tri.b, tri.a - tri.c};
    for (int i = 0; i < 3; ++i)
        if (SeparatedOn(box.axis[i], box, pts, 3, 0.f)) return false;
    if (SeparatedOn(Vector3::Cross(edges[0], edges[1]), box, pts, 3, 0.f)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (SeparatedOn(Vector3::Cross(box.axis[i], edges[j]), box, pts, 3, 0.f)) return false;
    return true;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector3 corners[8];
    int k = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                corners[k++] = b.center + b.axis[0] * (b.half[0] * sx) + b.axis[1] * (b.half[1] * sy) +
                               b.axis[2] * (b.half[2] * sz);
    // The face directions of both boxes, then the nine edge pairs below for boxes that pass each
    // other edge to edge. b takes part only through its corners.
    for (int i = 0; i < 3; ++i) {
        if (SeparatedOn(a.axis[i], a, corners, 8, 0.f)) return false;
        if (SeparatedOn(b.axis[i], a, corners, 8, 0.f)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (SeparatedOn(Vector3::Cross(a.axis[i], b.axis[j]), a, corners, 8, 0.f)) return false;
    return true;
}

float CoreRadius(const WorldShape& s) { return s.Rounded() ? s.radius : 0.f; }

// One convex piece of a shape for sweeping: the whole shape, or one triangle of a mesh.
struct Piece {
    const WorldShape* shape;
    // Null means the whole shape, whose core radius then counts. Both pointers borrow the caller's
    // data for the length of one sweep.
    const Triangle* tri;
};

Closest PieceClosest(const Vector3& a, const Vector3& b, const Piece& piece) {
    if (piece.tri) return SegmentToTriangle(a, b, *piece.tri);
    return SegmentToCore(a, b, *piece.shape);
}

// Moves the segment a-b with radius r along dir and finds where the gap to the piece shrinks to
// skin. Both sides are convex, so the gap falls to one minimum and then rises. A sphere of radius
// 0.5 starting 3 above a large triangle with skin 0.01 and maxDistance 10 has its minimum at t =
// 3; bisecting 0..3 gives 2.49.
bool SweepPiece(const Vector3& a, const Vector3& b, float r, const Vector3& dir, float maxDistance, const Piece& piece,
                float skin, float band, SweepHit& hit) {
    float reach = r + (piece.tri ? 0.f : CoreRadius(*piece.shape));
    Closest c;
    auto gapAt = [&](float t, Closest& out) {
        out = PieceClosest(a + dir * t, b + dir * t, piece);
        return out.distance - reach;
    };
    float g0 = gapAt(0.f, c);
    // A negative band reports a starting overlap as startedInside. A band of 0 or more treats a
    // start within it as a contact with a real normal instead.
    if (band < 0.f ? g0 <= 0.f : g0 <= band) {
        // When the cores themselves meet there is no direction between them, so even with a band
        // the hit falls back to -dir and a zero point.
        if (band < 0.f || c.distance < 1e-6f) {
            hit.distance = 0.f;
            hit.normal = -dir;
            hit.point = Vector3::zero();
            hit.startedInside = true;
            return true;
        }
        Vector3 n = (c.onQuery - c.onShape) / c.distance;
        // Lets a mover that rests on a surface leave it or slide along it: moving along x over a
        // floor with normal y gives a dot product of 0 and no hit. Without this it would be stuck
        // at distance 0.
        if (Vector3::Dot(dir, n) >= -1e-4f) return false; // separating or sliding along
        hit.distance = 0.f;
        hit.normal = n;
        hit.point = c.onShape;
        hit.startedInside = false;
        return true;
    }
    if (maxDistance <= 0.f) return false;
    Closest tmp;
    float hi = maxDistance;
    // If the end of the path is already within skin, the whole path can be bisected. Otherwise the
    // mover may have passed right through, so the closest approach is found first and takes the
    // place of the end.
    if (gapAt(maxDistance, tmp) > skin) {
        float best = 0.f;
        hi = MinimizeConvex([&](float t) { return gapAt(t, tmp); }, 0.f, maxDistance, best);
        if (best > skin) return false;
    }
    float lo = 0.f;
    for (int i = 0; i < BisectSteps; ++i) {
        float mid = 0.5f * (lo + hi);
        // hi stays at a gap of at most skin and lo advances only to places with more, so the two
        // close in on the first crossing, not the exit behind it.
        if (gapAt(mid, tmp) > skin) lo = mid;
        else hi = mid;
    }
    // tmp holds whichever probe came last, so the closest points are taken again at the distance
    // reported.
    gapAt(lo, c);
    hit.distance = lo;
    hit.normal = c.distance > 1e-7f ? (c.onQuery - c.onShape) / c.distance : -dir;
    // Moves the point from the core out to the surface; a triangle has no radius to add.
    hit.point = c.onShape + hit.normal * (piece.tri ? 0.f : CoreRadius(*piece.shape));
    hit.startedInside = false;
    return true;
}

} // namespace

void WorldShape::ComputeAabb() {
    switch (kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        Vector3 r(radius, radius, radius);
        aabbMin = Vector3::Min(p0, p1) - r;
        aabbMax = Vector3::Max(p0, p1) + r;
        break;
    }
    case ShapeKind::Box: {
        // Each world axis collects the share of all three half extents. A box with halves of 1
        // turned 45 degrees about z reaches 1.414 along x and y.
        Vector3 ext;
        for (int i = 0; i < 3; ++i)
            ext[i] =
                std::fabs(axis[0][i]) * half[0] + std::fabs(axis[1][i]) * half[1] + std::fabs(axis[2][i]) * half[2];
        aabbMin = center - ext;
        aabbMax = center + ext;
        break;
    }
    case ShapeKind::Mesh: {
        // An empty mesh gets a point at its centre; the inverted infinite bounds used below would
        // otherwise remain.
        if (!triangles || triangles->empty()) {
            aabbMin = aabbMax = center;
            break;
        }
        aabbMin = Vector3(Infinity, Infinity, Infinity);
        aabbMax = Vector3(-Infinity, -Infinity, -Infinity);
        for (const Triangle& t : *triangles) {
            Vector3 mn, mx;
            TriangleAabb(t, mn, mx);
            aabbMin = Vector3::Min(aabbMin, mn);
            aabbMax = Vector3::Max(aabbMax, mx);
        }
        break;
    }
    }
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float denom = Vector3::Dot(ab, ab);
    // A sphere's core has no length, and the division below would fail on it.
    if (denom < 1e-14f) return a;
    return a + ab * Clamp(Vector3::Dot(p - a, ab) / denom, 0.f, 1.f);
}

// Uses dot products to find whether p lies nearest a corner, an edge or the face. The corners are
// ruled out along the way, before the edge formulas divide by differences that can vanish there.
Vector3 ClosestOnTriangle(const Vector3& p, const Triangle& t) {
    const Vector3 &a = t.a, &b = t.b, &c = t.c;
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.f && d2 <= 0.f) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,5), d1 = 4, d3 = -12 and vc = -128,
    // so the answer is a quarter of the way along ab: (1,0,0).
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are the weights of a, b and c before scaling; their sum vanishes when the
    // corners lie on one line.
    float sum = va + vb + vc;
    if (std::fabs(sum) < 1e-20f) return a; // degenerate
    float denom = 1.f / sum;
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Closest SegmentToCore(const Vector3& a, const Vector3& b, const WorldShape& shape) {
    switch (shape.kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: return SegmentToSegment(a, b, shape.p0, shape.p1);
    case ShapeKind::Box: return SegmentToConvex(a, b, [&](const Vector3& p) { return ClosestOnBox(p, shape); });
    case ShapeKind::Mesh: break;
    }
    Closest best;
    // Infinity is also the answer for a mesh without triangles, so callers can compare distances
    // without a special case.
    best.distance = Infinity;
    if (!shape.triangles) return best;
    Vector3 segMin = Vector3::Min(a, b), segMax = Vector3::Max(a, b);
    for (size_t i = 0; i < shape.triangles->size(); ++i) {
        const Triangle& tri = (*shape.triangles)[i];
        Vector3 mn, mx;
        TriangleAabb(tri, mn, mx);
        // The bounds are never farther away than the triangle in them, so one whose bounds already
        // exceed the best distance cannot win.
        if (best.distance < Infinity && AabbSqrGap(segMin, segMax, mn, mx) > best.distance * best.distance) continue;
        Closest c = SegmentToTriangle(a, b, tri);
        if (c.distance < best.distance) {
            best = c;
            // Set after the copy, which replaces the whole record including its index.
            best.triangle = static_cast<int>(i);
        }
    }
    return best;
}

Vector3 ClosestPointOnShape(const Vector3& p, const WorldShape& shape) {
    switch (shape.kind) {
    case ShapeKind::Box: return ClosestOnBox(p, shape);
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        Vector3 core = ClosestOnSegment(p, shape.p0, shape.p1);
        Vector3 d = p - core;
        float len = Len(d);
        // A point inside is its own closest point, as for boxes. Returning here also keeps len = 0
        // out of the division.
        if (len <= shape.radius) return p;
        return core + d * (shape.radius / len);
    }
    case ShapeKind::Mesh: {
        // A mesh is only a surface, so a point enclosed by it still gets the nearest triangle
        // point; without triangles p itself is returned.
        Closest c = SegmentToCore(p, p, shape);
        return c.distance < Infinity ? c.onShape : p;
    }
    }
    return p;
}

bool AabbOverlap(const Vector3& minA, const Vector3& maxA, const Vector3& minB, const Vector3& maxB) {
    // Bounds that merely touch count as overlapping.
    return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y && minA.z <= maxB.z &&
           maxA.z >= minB.z;
}

bool RaycastShape(const Vector3& origin, const Vector3& dir, float maxDistance, const WorldShape& shape, bool backfaces,
                  SweepHit& hit) {
    float t = 0.f;
    Vector3 n;
    bool found = false;
    hit.triangle = -1;
    switch (shape.kind) {
    case ShapeKind::Sphere:
        found = RaySphere(origin, dir, shape.p0, shape.radius, t);
        if (found) n = (origin + dir * t - shape.p0).normalized();
        break;
    case ShapeKind::Capsule: found = RayCapsule(origin, dir, shape, t, n); break;
    case ShapeKind::Box: found = RayBox(origin, dir, shape, t, n); break;
    case ShapeKind::Mesh: {
        if (!shape.triangles) return false;
        float best = Infinity;
        for (size_t i = 0; i < shape.triangles->size(); ++i) {
            float ti;
            Vector3 ni;
            // The nearest triangle wins, and on equal distances the one with the lower index.
            if (RayTriangle(origin, dir, (*shape.triangles)[i], backfaces, ti, ni) && ti < best) {
                best = ti;
                n = ni;
                hit.triangle = static_cast<int>(i);
            }
        }
        found = best < Infinity;
        t = best;
        break;
    }
    }
    // A miss leaves the distance, normal and point in hit as they were, but triangle may have
    // changed, so hit is meaningful only after true.
    if (!found || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = n;
    hit.point = origin + dir * t;
    hit.startedInside = false;
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!AabbOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax)) return false;
    // Two round shapes overlap once their cores are as close as both radii together: radii 1 and 2
    // touch at a distance of 3. A mesh without triangles is infinitely far and fails.
    if (a.Rounded()) return SegmentToCore(a.p0, a.p1, b).distance <= a.radius + CoreRadius(b);
    // a is not round at this point, so only b's radius counts.
    if (b.Rounded()) return SegmentToCore(b.p0, b.p1, a).distance <= b.radius;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b);
    const WorldShape* box = a.kind == ShapeKind::Box ? &a : (b.kind == ShapeKind::Box ? &b : nullptr);
    const WorldShape* mesh = a.kind == ShapeKind::Mesh ? &a : &b;
    // Two meshes leave box null and are reported as not overlapping.
    if (!box || !mesh->triangles) return false;
    for (const Triangle& t : *mesh->triangles) {
        Vector3 mn, mx;
        TriangleAabb(t, mn, mx);
        // Bounds go first because the full test may need thirteen axes.
        if (AabbOverlap(mn, mx, box->aabbMin, box->aabbMax) && BoxTriangle(*box, t)) return true;
    }
    return false;
}

bool SweepShape(const Vector3& a, const Vector3& b, float r, const Vector3& dir, float maxDistance,
                const WorldShape& shape, float skin, float band, SweepHit& hit) {
    if (shape.kind != ShapeKind::Mesh)
        return SweepPiece(a, b, r, dir, maxDistance, Piece{&shape, nullptr}, skin, band, hit);
    if (!shape.triangles) return false;
    Vector3 end = dir * std::max(maxDistance, 0.f);
    Vector3 pad(r + skin, r + skin, r + skin);
    // Encloses the segment at the start and end of its path, widened by the reach of radius and
    // skin, so triangles far from the path skip the costly sweep.
    Vector3 mn = Vector3::Min(Vector3::Min(a, b), Vector3::Min(a + end, b + end)) - pad;
    Vector3 mx = Vector3::Max(Vector3::Max(a, b), Vector3::Max(a + end, b + end)) + pad;
    bool found = false;
    for (size_t i = 0; i < shape.triangles->size(); ++i) {
        const Triangle& tri = (*shape.triangles)[i];
        Vector3 tmn, tmx;
        TriangleAabb(tri, tmn, tmx);
        if (!AabbOverlap(mn, mx, tmn, tmx)) continue;
        SweepHit h;
        if (!SweepPiece(a, b, r, dir, maxDistance, Piece{&shape, &tri}, skin, band, h)) continue;
        // Each triangle fills its own h, so hit changes only for an earlier contact; equal
        // distances keep the lower index.
        if (!found || h.distance < hit.distance) {
            hit = h;
            hit.triangle = static_cast<int>(i);
            found = true;
        }
    }
    return found;
}

} // namespace engine::physics
