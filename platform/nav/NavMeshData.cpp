// Recast bake and Detour queries behind NavMeshData.
#include "platform/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/log/Debug.h"

namespace engine {
namespace {

// Every baked polygon carries the flag of its area; a query's area mask is the include filter.
constexpr unsigned short WalkableFlag = 1;

// Detour's polygon flags are 16 bits wide, so just the low half of the mask counts: -1 becomes
// 0xffff and admits all areas. A mask without bit 0 matches no baked polygon.
void Fill(dtQueryFilter& filter, int areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

// Relies on x, y and z lying next to each other; Build asserts the size.
const float* Raw(const Vector3& v) { return &v.x; }
Vector3 FromRaw(const float* p) { return {p[0], p[1], p[2]}; }

// Owns the intermediate Recast products of one bake.
struct RecastBuild {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Build returns early from many stages; this frees whatever was made by then, and the Recast
    // free functions accept null.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Returns false so that it can stand in a comma expression: `return Fail(...), nullptr` logs
// first, then yields null.
bool Fail(const char* step) {
    Debug::LogError(std::string("NavMesh build failed: ") + step);
    return false;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each test states what must hold, so a NaN in a checked field fails it.
bool ValidSettings(const NavMeshBuildSettings& s) {
    return s.voxelSize > 0.f && s.voxelHeight > 0.f && s.agentRadius >= 0.f && s.agentHeight > 0.f &&
           s.agentClimb >= 0.f && s.agentSlope >= 0.f && s.agentSlope <= 90.f;
}

} // namespace

int NavMeshPath::GetCornersNonAlloc(std::span<Vector3> results) const {
    // A short span gets the leading corners: 5 corners into room for 3 copies and returns 3.
    size_t n = std::min(results.size(), corners_.size());
    std::copy_n(corners_.begin(), n, results.begin());
    return static_cast<int>(n);
}

float NavMeshPath::Length() const {
    float total = 0.f;
    // Starts at the second corner; an empty path or a single corner has length 0.
    for (size_t i = 1; i < corners_.size(); ++i) total += Vector3::Distance(corners_[i - 1], corners_[i]);
    return total;
}

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it goes first. Either may be null after a failed build.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMeshData> NavMeshData::Build(std::span<const Vector3> vertices, std::span<const int> triangles,
                                                const NavMeshBuildSettings& settings) {
    // Validates the input, voxelises the triangles, shrinks the walkable area by the agent's size,
    // traces it into polygons and packs these for Detour. Each stage needs the result of the one
    // before, and any failure logs its stage and returns null.
    if (!ValidSettings(settings)) {
        Fail("the settings are out of range");
        return nullptr;
    }
    if (vertices.empty() || triangles.size() < 3 || triangles.size() % 3 != 0) {
        Fail("the geometry needs vertices and whole triangles");
        return nullptr;
    }
    const int nv = static_cast<int>(vertices.size());
    // Recast reads vertices by these indices without checking them, so a bad one would reach
    // outside the array.
    for (int index : triangles)
        if (index < 0 || index >= nv) {
            Fail("a triangle index is outside the vertex list");
            return nullptr;
        }
    // One NaN or infinity would spoil the bounds and with them the grid size.
    for (const Vector3& v : vertices)
        if (!Finite(v)) {
            Fail("a vertex is not finite");
            return nullptr;
        }
    const int nt = static_cast<int>(triangles.size() / 3);
    const float* verts = Raw(vertices[0]);
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as a float array");

    rcConfig cfg{};
    cfg.cs = settings.voxelSize;
    cfg.ch = settings.voxelHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast counts in voxels. Height and radius round up so clearance isn't lost, climb rounds
    // down so steps don't get higher. With the defaults that is 20 cells high, 4 of climb and 3 of
    // radius, where 0.5 / 0.1666667 falls just under 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = settings.maxEdgeError;
    // An area in square units becomes a count of ground cells, truncated: 2 / 0.1666667² is just
    // under 72 and gives 71. mergeRegionArea below is already in cells, so its size in world units
    // changes with the voxel size.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Height is sampled every 6 cells, about 1 unit by default, and may be off by one voxel
    // height.
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile; beyond this the bake would take seconds and the polygon indices overflow.
    if (static_cast<int64_t>(cfg.width) * cfg.height > 4096LL * 4096LL) {
        Fail("the geometry is too large for the voxel size");
        return nullptr;
    }

    // Recast's own logging and timers are off; failures are reported through Fail.
    rcContext ctx(false);
    RecastBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("height field"), nullptr;
    // Triangles start as unwalkable and just those within the slope are marked. The steep ones are
    // still rasterized below, which is how walls come to block.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *b.solid, cfg.walkableClimb))
        return Fail("rasterization"), nullptr;
    // Order matters. The first filter lets walkable ground continue onto obstacles within the
    // climb and would undo the ledge filter if it ran later. The second removes spans beside
    // drops, the third those without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return Fail("compact height field"), nullptr;
    // Takes the agent's radius off every border, so that afterwards an agent can be handled as a
    // point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return Fail("erosion"), nullptr;
    // The region split grows from this distance field, so it must exist first. The border size is
    // 0 because there is a single tile.
    if (!rcBuildDistanceField(&ctx, *b.chf)) return Fail("distance field"), nullptr;
    if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions"), nullptr;

    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        return Fail("contours"), nullptr;
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return Fail("polygons"), nullptr;
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh))
        return Fail("detail mesh"), nullptr;
    // All stages can succeed and still leave nothing: a corridor 0.8 wide loses 0.5 on each side
    // to an agent of radius 0.5.
    if (b.pmesh->npolys == 0) return Fail("nothing walkable is left for an agent of this size"), nullptr;

    // Recast's own walkable area id is replaced by 0, so that `1 << area` in a hit gives 1, the
    // same bit as WalkableFlag and the query masks.
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        b.pmesh->areas[i] = 0; // the engine's Walkable area
        b.pmesh->flags[i] = WalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // These three are in world units again, unlike the voxel counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::copy_n(b.pmesh->bmin, 3, params.bmin);
    std::copy_n(b.pmesh->bmax, 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets nearest-polygon searches skip most of the mesh instead of scanning all its
    // polygons.
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return Fail("Detour data"), nullptr;

    // The constructor is private, so make_shared can't reach it. From here on an early return
    // frees mesh and query through the destructor.
    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->settings_ = settings;
    Bounds bounds;
    bounds.SetMinMax(FromRaw(cfg.bmin), FromRaw(cfg.bmax));
    data->bounds_ = bounds;
    data->polygonCount_ = b.pmesh->npolys;
    data->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns navData once init succeeds. After a failure it is still
    // ours, hence the dtFree here and none when the query fails below.
    if (!data->mesh_ || dtStatusFailed(data->mesh_->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return Fail("Detour mesh"), nullptr;
    }
    data->query_ = dtAllocNavMeshQuery();
    if (!data->query_ || dtStatusFailed(data->query_->init(data->mesh_, MaxSearchNodes)))
        return Fail("Detour query"), nullptr;
    // Sized once for the largest result, so queries don't allocate for them; a corner takes three
    // floats.
    data->polys_.resize(MaxPathPolygons);
    data->straight_.resize(3 * MaxCorners);
    return data;
}

Vector3 NavMeshData::queryExtents() const {
    // Generous enough for a point at a wall (the mesh stops a radius short of it) or a little
    // above the ground, tight enough that a point on another floor does not snap.
    float horizontal = std::max(2.f * settings_.agentRadius, 0.5f);
    return {horizontal, settings_.agentHeight, horizontal};
}

bool NavMeshData::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const {
    // Reset before anything can fail, so a false return leaves an empty, invalid path and not the
    // previous one.
    path.corners_.clear();
    path.status_ = NavMeshPathStatus::PathInvalid;
    dtQueryFilter filter;
    Fill(filter, areaMask);
    const Vector3 extents = queryExtents();
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    // A zero reference means no polygon lies within the box or passes the area filter.
    query_->findNearestPoly(Raw(source), Raw(extents), &filter, &startRef, &start.x);
    query_->findNearestPoly(Raw(target), Raw(extents), &filter, &endRef, &end.x);
    if (!startRef || !endRef) return false;

    int count = 0;
    dtStatus status =
        query_->findPath(startRef, endRef, Raw(start), Raw(end), &filter, polys_.data(), &count, MaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // findPath also succeeds when it can't reach the goal and then ends at the best polygon found.
    // Comparing the last polygon with the goal's detects this, including a path cut off at
    // MaxPathPolygons.
    bool partial = polys_[count - 1] != endRef;
    if (partial) {
        // Stop at the reachable point nearest to the target.
        Vector3 closest;
        if (dtStatusSucceed(query_->closestPointOnPoly(polys_[count - 1], Raw(end), &closest.x, nullptr)))
            end = closest;
    }
    int corners = 0;
    // Pulls the polygon corridor tight into corner points. Flags and polygon references aren't
    // needed, so null is passed for both.
    status = query_->findStraightPath(Raw(start), Raw(end), polys_.data(), count, straight_.data(), nullptr, nullptr,
                                      &corners, MaxCorners);
    if (dtStatusFailed(status) || corners == 0) return false;
    path.corners_.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners_.push_back(FromRaw(&straight_[3 * static_cast<size_t>(i)]));
    path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshData::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                                 int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(maxDistance >= 0.f) || !Finite(sourcePosition)) return false;
    dtQueryFilter filter;
    Fill(filter, areaMask);
    // Detour's box search works in floats; an "anywhere" radius is capped to the mesh's size.
    float reach = std::min(maxDistance, bounds_.size().magnitude() + Vector3::Distance(bounds_.center, sourcePosition));
    Vector3 extents{reach, reach, reach};
    dtPolyRef ref = 0;
    Vector3 nearest;
    query_->findNearestPoly(Raw(sourcePosition), Raw(extents), &filter, &ref, &nearest.x);
    if (!ref) return false;
    float distance = Vector3::Distance(sourcePosition, nearest);
    // The search box reaches further at its corners than the radius: with 2 units a corner is
    // about 3.46 away, so the true distance decides.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMeshData::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    dtQueryFilter filter;
    Fill(filter, areaMask);
    const Vector3 extents = queryExtents();
    dtPolyRef startRef = 0;
    Vector3 start;
    query_->findNearestPoly(Raw(source), Raw(extents), &filter, &startRef, &start.x);
    if (!startRef) {
        // Off the mesh: blocked where it stands, as the engine reports it.
        hit.position = source;
        hit.distance = 0.f;
        hit.hit = true;
        return true;
    }
    // No path buffer is given, so just the hit itself is recorded.
    dtRaycastHit rh{};
    if (dtStatusFailed(query_->raycast(startRef, Raw(start), Raw(target), &filter, 0, &rh))) return false;
    unsigned char area = 0;
    // The mask describes the polygon the ray starts on, not the one where it ends.
    mesh_->getPolyArea(startRef, &area);
    hit.mask = 1 << area;
    float length = Vector3::Distance(start, target);
    // Detour reports FLT_MAX when the ray gets to the target without meeting an edge.
    if (rh.t == FLT_MAX) {
        hit.position = target;
        hit.distance = length;
        return false;
    }
    // Otherwise t is the fraction of the way walked: 0.25 of 8 units is a hit at distance 2,
    // counted from the snapped start and not from `source`.
    hit.position = start + (target - start) * rh.t;
    hit.normal = FromRaw(rh.hitNormal);
    hit.distance = length * rh.t;
    hit.hit = true;
    return true;
}

} // namespace engine
