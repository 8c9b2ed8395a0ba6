// Turns its own closed mesh into a grid of filled cells, one bit per cell, by casting rays through
// the mesh along Z and pairing entry and exit points; keeps the last grid per mesh and draws it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"

namespace lh {

struct Int3 {
    int32_t x = 0, y = 0, z = 0;
    Int3() = default;
    Int3(int32_t x, int32_t y, int32_t z) : x(x), y(y), z(z) {}
    Int3 operator+(const Int3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    bool operator==(const Int3&) const = default;
    std::string ToString() const;
};

struct VoxelData {
    // Extents [bytesX][ny][nz]; bit BitMasks[x % 8] of byte [x / 8, y, z] marks cell (x, y, z) inside.
    std::vector<uint8_t> grid;
    int32_t bytesX = 0;
    engine::Bounds bounds; // the padded box the grid covers, in the mesh's own space
    Int3 dimensions;

    uint8_t& Byte(int32_t bx, int32_t y, int32_t z) {
        return grid[(static_cast<size_t>(bx) * static_cast<size_t>(dimensions.y) + static_cast<size_t>(y)) *
                        static_cast<size_t>(dimensions.z) +
                    static_cast<size_t>(z)];
    }
    bool Filled(int32_t x, int32_t y, int32_t z) const;
};

class MeshVoxelizer : public engine::MonoBehaviour {
public:
    static constexpr std::array<uint8_t, 8> BitMasks{1, 2, 4, 8, 16, 32, 64, 128};
    // Shared by every voxelizer, for the whole run.
    static std::map<const engine::Mesh*, std::shared_ptr<VoxelData>>& Cache();
    static std::vector<float>& Hits();

    int32_t layer = 0;
    float voxelSize = 0.f;
    bool build = false;

    void Update() override;
    // None without the renderer, filter or mesh, or (refused with an error) for a size of 0 or less.
    std::shared_ptr<VoxelData> Voxelize(engine::Transform* t, float size, int32_t onLayer);
    static void CollectHits(engine::Ray ray, std::vector<float>& hits, float step, float maxDistance,
                            int32_t layerMask);
    static void DrawVoxels(engine::Transform* t, float size);
    void OnDrawGizmos();
    static std::string FormatVector(const engine::Vector3& v);
};

} // namespace lh
