// Voxelization by paired ray hits along Z.
#include "scene_components/tools/MeshVoxelizer.h"

#include <algorithm>
#include <sstream>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

namespace {
// Stream formatting drops trailing zeros: 1.5 stays "1.5", where std::to_string would give
// "1.500000".
std::string Number(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}
// Empties both shared containers on a runtime reset. The cache keys are raw mesh addresses and do
// not keep their meshes alive.
const engine::ResetWithRuntime cacheReset{[] {
    MeshVoxelizer::Cache().clear();
    MeshVoxelizer::Hits().clear();
}};
} // namespace

std::string Int3::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

bool VoxelData::Filled(int32_t x, int32_t y, int32_t z) const {
    // Must come before the index arithmetic: x = -1 would make x % 8 negative, and the cast would
    // turn it into a huge mask index.
    if (x < 0 || y < 0 || z < 0 || x >= dimensions.x || y >= dimensions.y || z >= dimensions.z) return false;
    // Same layout as the write in Voxelize. With dimensions (10, 4, 5), cell (9, 2, 3) is in byte
    // (1 * 4 + 2) * 5 + 3 = 33, under mask 2.
    const size_t i = (static_cast<size_t>(x / 8) * static_cast<size_t>(dimensions.y) + static_cast<size_t>(y)) *
                         static_cast<size_t>(dimensions.z) +
                     static_cast<size_t>(z);
    // The size test covers data whose dimensions are set but whose grid has not been moved in yet.
    return i < grid.size() && (grid[i] & MeshVoxelizer::BitMasks[static_cast<size_t>(x % 8)]) != 0;
}

std::map<const engine::Mesh*, std::shared_ptr<VoxelData>>& MeshVoxelizer::Cache() {
    static std::map<const engine::Mesh*, std::shared_ptr<VoxelData>> cache; // forgotten by cacheReset
    return cache;
}
std::vector<float>& MeshVoxelizer::Hits() {
    static std::vector<float> hits; // forgotten by cacheReset
    return hits;
}

std::string MeshVoxelizer::FormatVector(const engine::Vector3& v) {
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

void MeshVoxelizer::Update() {
    if (!build) return;
    build = false;
    // The result can be dropped here because Voxelize also stores it in Cache, where DrawVoxels
    // looks it up.
    Voxelize(transform(), voxelSize, layer);
}

void MeshVoxelizer::CollectHits(engine::Ray ray, std::vector<float>& hits, float step, float maxDistance,
                                int32_t layerMask) {
    engine::RaycastHit hit;
    // Restarts the ray just beyond each hit: going up Z, a hit at 2 continues from 2.001. The sign
    // of step must match the ray's direction, or the same surface would be hit again and again.
    while (engine::Physics::Raycast(ray, hit, maxDistance, layerMask)) {
        hits.push_back(hit.point.z);
        ray.setOrigin(engine::Vector3(ray.origin().x, ray.origin().y, hit.point.z + step));
    }
}

std::shared_ptr<VoxelData> MeshVoxelizer::Voxelize(engine::Transform* t, float size, int32_t onLayer) {
    // With back faces ignored, the upward pass records entries and the downward pass records the
    // exits, so no surface is taken by both.
    engine::Physics::queriesHitBackfaces = false;
    auto* renderer = t ? t->GetComponent<engine::MeshRenderer>() : nullptr;
    auto* filter = t ? t->GetComponent<engine::MeshFilter>() : nullptr;
    if (!renderer || !filter || !filter->sharedMesh()) return nullptr;
    // Refused before anything changes: a size of 0 would divide by zero with the object moved.
    if (!(size > 0.f)) {
        engine::Debug::LogError("MeshVoxelizer: the voxel size must be above 0 on " + t->gameObject()->name());
        return nullptr;
    }
    const engine::Mesh* mesh = filter->sharedMesh().get();
    auto data = std::make_shared<VoxelData>();
    // Replaces an earlier grid of the same mesh; whoever still holds the old pointer keeps the old
    // data.
    Cache()[mesh] = data;

    engine::GameObject* go = t->gameObject();
    engine::Transform* parent = t->parent();
    const engine::Vector3 position = t->position();
    const engine::Quaternion rotation = t->rotation();
    const engine::Vector3 scale = t->localScale();
    // Detached, unrotated and unscaled at the origin, the object has world space equal to mesh
    // space, so bounds and hit points need no conversion. The pose is saved above for the restore
    // at the end.
    t->SetParent(nullptr);
    t->setPosition(engine::Vector3());
    t->setRotation(engine::Quaternion::identity());
    t->setLocalScale(engine::Vector3(1.f, 1.f, 1.f));
    const int previousLayer = go->layer();
    go->setLayer(onLayer);
    // Limits the rays to this one layer; layer 3 gives mask 8. Other colliders on that layer would
    // be hit too.
    const int32_t layerMask = 1 << onLayer;

    engine::Bounds bounds = renderer->bounds();
    const engine::Vector3 unpadded = bounds.size();
    // Two extra cells leave a margin around the mesh, so rays start outside it. An extent of 1 at
    // size 0.25 gives 4 + 2 = 6 cells.
    const int32_t nx = engine::Mathf::CeilToInt(unpadded.x / size) + 2;
    const int32_t ny = engine::Mathf::CeilToInt(unpadded.y / size) + 2;
    const int32_t nz = engine::Mathf::CeilToInt(unpadded.z / size) + 2;
    // Eight cells along x share a byte, rounded up: 10 cells take 2 bytes.
    const int32_t bytesX = engine::Mathf::CeilToInt(static_cast<float>(nx) * 0.125f);
    data->dimensions = Int3(nx, ny, nz);
    data->bytesX = bytesX;
    bounds.setSize(engine::Vector3(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)) * size);
    data->bounds = bounds;
    std::vector<uint8_t> grid(static_cast<size_t>(bytesX) * static_cast<size_t>(ny) * static_cast<size_t>(nz), 0);
    const engine::Vector3 min = bounds.min();
    const float maxZ = bounds.max().z;
    engine::Debug::Log(FormatVector(unpadded) + " -> " + FormatVector(bounds.size()) + " cells " +
                       data->dimensions.ToString());

    int count = 0;
    std::vector<float>& hits = Hits();
    const float reach = static_cast<float>(nz) * size;
    for (int32_t x = 0; x < nx; ++x) {
        const int32_t byte = x / 8;
        // The bit within the byte: x = 13 gives byte 1, bit 5, mask 32.
        const uint8_t mask = BitMasks[static_cast<size_t>(x - 8 * byte)];
        for (int32_t y = 0; y < ny; ++y) {
            const float px = min.x + (static_cast<float>(x) + 0.5f) * size;
            const float py = min.y + (static_cast<float>(y) + 0.5f) * size;
            hits.clear();
            CollectHits(engine::Ray(engine::Vector3(px, py, min.z), engine::Vector3(0, 0, 1)), hits, 0.001f, reach,
                        layerMask);
            CollectHits(engine::Ray(engine::Vector3(px, py, maxZ), engine::Vector3(0, 0, -1)), hits, -0.001f, reach,
                        layerMask);
            // Sorting merges both passes into entry and exit pairs: entries 1 and 3 with exits 4
            // and 2 become (1, 2) and (3, 4), leaving the gap between 2 and 3 empty.
            std::sort(hits.begin(), hits.end());
            if (hits.size() % 2 != 0) continue; // an open mesh or a grazing ray: left empty
            for (size_t i = 0; i + 1 < hits.size(); i += 2) {
                // Rounding fills the cells whose centres lie between the hits, with z1 excluded.
                // Hits 1.2 and 3.6 cells from the minimum give 1 and 4, so cells 1, 2 and 3 are
                // filled.
                const int32_t z0 = engine::Mathf::RoundToInt((hits[i] - min.z) / size);
                const int32_t z1 = engine::Mathf::RoundToInt((hits[i + 1] - min.z) / size);
                for (int32_t z = std::max(z0, 0); z < std::min(z1, nz); ++z) {
                    grid[(static_cast<size_t>(byte) * static_cast<size_t>(ny) + static_cast<size_t>(y)) *
                             static_cast<size_t>(nz) +
                         static_cast<size_t>(z)] |= mask;
                    ++count;
                }
            }
        }
    }
    engine::Debug::Log(go->name() + " cells " + std::to_string(count));
    data->grid = std::move(grid);

    go->setLayer(previousLayer);
    // The parent goes back first, since position and rotation were saved in world space and the
    // scale relative to the parent.
    t->SetParent(parent);
    t->setPosition(position);
    t->setRotation(rotation);
    t->setLocalScale(scale);
    return data;
}

void MeshVoxelizer::DrawVoxels(engine::Transform* t, float size) {
    auto* renderer = t ? t->GetComponent<engine::MeshRenderer>() : nullptr;
    auto* filter = t ? t->GetComponent<engine::MeshFilter>() : nullptr;
    if (!renderer || !filter || !filter->sharedMesh()) return;
    auto it = Cache().find(filter->sharedMesh().get());
    if (it == Cache().end() || !it->second || it->second->grid.empty()) return;
    const VoxelData& data = *it->second;
    const engine::Bounds world = renderer->bounds();
    engine::Gizmos::DrawWireCube(world.center, world.size());
    const engine::Vector3 s = t->lossyScale();
    // The grid does not record its cell size, so size must equal the one used in Voxelize for the
    // cubes to line up.
    const engine::Vector3 cube(s.x * size, s.y * size, s.z * size);
    const float half = size / 2.f;
    const engine::Vector3 min = data.bounds.min();
    for (int32_t x = 0; x < data.dimensions.x; ++x)
        for (int32_t y = 0; y < data.dimensions.y; ++y)
            for (int32_t z = 0; z < data.dimensions.z; ++z) {
                if (!data.Filled(x, y, z)) continue;
                // The cell's centre in mesh space: a minimum of -0.75, size 0.25 and x = 1 give
                // -0.375.
                const engine::Vector3 local =
                    min + engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * size +
                    engine::Vector3(half, half, half);
                engine::Gizmos::DrawWireCube(t->TransformPoint(local), cube);
            }
}

void MeshVoxelizer::OnDrawGizmos() {
    engine::Gizmos::color = engine::Color(1.f, 0.f, 0.f, 1.f);
    DrawVoxels(transform(), voxelSize);
    engine::Gizmos::color = engine::Color(1.f, 1.f, 1.f, 1.f);
}

} // namespace lh
