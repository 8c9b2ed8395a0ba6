// The navigation mesh queries as the system calls them, on the active baked mesh.
#pragma once

#include <memory>
#include <span>

#include "platform/nav/NavMeshData.h"

namespace engine {

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Built-in area numbers; every baked polygon is Walkable.
    static constexpr int WalkableArea = 0;
    static constexpr int NotWalkableArea = 1;

    // Bakes the geometry and makes it the active mesh; on failure the active mesh is unchanged.
    static std::shared_ptr<NavMeshData> Build(std::span<const Vector3> vertices, std::span<const int> triangles,
                                              const NavMeshBuildSettings& settings = {});
    // Null clears; a runtime reset clears too.
    static void SetActive(std::shared_ptr<NavMeshData> data);
    // Null when there is none.
    static const std::shared_ptr<NavMeshData>& active();
    static void Clear();

    // Without an active mesh every query misses (invalid path, no hit).
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask);

    // Area number -> mask bit, as the engine's NavMesh.GetAreaFromName pairs with areaMask.
    static int GetAreaMask(int area) { return area >= 0 && area < 32 ? (1 << area) : 0; }
};

} // namespace engine
