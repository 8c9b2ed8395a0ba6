// The active navigation mesh and the static queries on it.
#include "platform/nav/NavMesh.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
// A function-local static is built on first use, so static initializers elsewhere can reach it in
// any order.
std::shared_ptr<NavMeshData>& Active() {
    static std::shared_ptr<NavMeshData> active;
    return active;
}
const ResetWithRuntime activeReset{[] { Active().reset(); }};
} // namespace

std::shared_ptr<NavMeshData> NavMesh::Build(std::span<const Vector3> vertices, std::span<const int> triangles,
                                            const NavMeshBuildSettings& settings) {
    auto data = NavMeshData::Build(vertices, triangles, settings);
    // Copied rather than moved, because the caller gets the same mesh back and shares its
    // ownership.
    if (data) Active() = data;
    return data;
}

// Only swaps the pointer. An agent already in a crowd is not told, since Join looks at the active
// mesh only when the agent has no slot.
void NavMesh::SetActive(std::shared_ptr<NavMeshData> data) { Active() = std::move(data); }
// The reference follows later swaps; copy the pointer to keep one particular mesh alive.
const std::shared_ptr<NavMeshData>& NavMesh::active() { return Active(); }
void NavMesh::Clear() { Active().reset(); }

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    if (!Active()) {
        path.ClearCorners();
        return false;
    }
    return Active()->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (!Active()) {
        // Overwrites the caller's hit so that a result from an earlier query cannot be read as
        // this one's.
        hit = NavMeshHit{};
        return false;
    }
    return Active()->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
    if (!Active()) {
        hit = NavMeshHit{};
        return false;
    }
    return Active()->Raycast(sourcePosition, targetPosition, hit, areaMask);
}

} // namespace engine
