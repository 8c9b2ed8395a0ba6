// One baked navigation mesh (Recast build, Detour queries). The static `NavMesh` queries the active
// one; an agent keeps its own handle to the data it walks on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMeshData {
public:
    // Searches stop after this many polygons: an unreachable target costs a bounded amount of work
    // and comes back as a partial path.
    static constexpr int MaxSearchNodes = 2048;
    static constexpr int MaxPathPolygons = 256;
    static constexpr int MaxCorners = 256;

    // Bakes the walkable part of a triangle soup: `triangles` holds three vertex indices per
    // triangle, front faces clockwise seen from above (the engine's winding). Triangles steeper than
    // the slope (walls, sides) block the agent. Returns null, with a logged error, on bad input or
    // when nothing walkable is left.
    static std::shared_ptr<NavMeshData> Build(std::span<const Vector3> vertices, std::span<const int> triangles,
                                              const NavMeshBuildSettings& settings = {});

    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return settings_; }
    Bounds sourceBounds() const { return bounds_; }
    int polygonCount() const { return polygonCount_; }

    // Not thread-safe: the queries of one mesh share its scratch buffers.
    // Start and target are snapped to the mesh within `queryExtents()`; when either is off it the
    // path is invalid. True for a complete or partial path.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const;
    // A negative or NaN distance, or a source that is not finite, misses.
    bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // True when the straight walk from source to target meets the edge of the mesh (hit at the edge);
    // false with the hit at the target when the way is clear. A source off the mesh is blocked where
    // it stands (true, distance 0).
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const;

    // Half size of the box in which query end points are snapped onto the mesh.
    Vector3 queryExtents() const;

    // For benchmarks and the agent: the Detour objects behind this mesh.
    const dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* detourQuery() const { return query_; }

private:
    NavMeshData() = default;

    NavMeshBuildSettings settings_;
    Bounds bounds_;
    int polygonCount_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    // Scratch buffers reused by every query.
    mutable std::vector<uint32_t> polys_;
    mutable std::vector<float> straight_;
};

} // namespace engine
