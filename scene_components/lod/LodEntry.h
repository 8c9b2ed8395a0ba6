// The records of a runtime level-of-detail group: how it gathers, culls and picks its camera, and
// one entry per gathered renderer with its nine level meshes and material sets.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace lh {

class LodRendererLink;

// Level 0 is the full mesh, 1 … 8 the simplified ones; 9 in a group's current level means culled.
inline constexpr int LodLevelSlots = 9;
inline constexpr int LodCulledLevel = 9;
inline constexpr int LodMaxLevelCount = 8;

// Other values gather nothing.
enum class LodGatherMode : int32_t { Children = 0, Self = 1 };
enum class LodCullMode : int32_t { None = 0, RemoveMesh = 1, ForceRenderingOff = 2 };
enum class LodCameraMode : int32_t { ReferenceCamera = 0, MainCamera = 1, GivenCamera = 2 };

struct LodMaterialSet {
    std::vector<std::shared_ptr<engine::Material>> materials;
};

struct LodEntry {
    // What a level switch reads comes first, so it shares the entry's first cache lines.
    // A skinned entry, or a static one (filter, and the renderer of the same object when it has one).
    engine::Ref<engine::SkinnedMeshRenderer> skinnedRenderer;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool perLevelMaterials = false;
    bool savedForceRenderingOff = false;
    std::array<std::shared_ptr<engine::Mesh>, LodLevelSlots> levelMeshes;
    std::shared_ptr<engine::Mesh> culledMesh;
    engine::Ref<engine::GameObject> gameObject;
    std::array<LodMaterialSet, LodLevelSlots> materialSets;
    engine::Ref<LodRendererLink> link;
};

} // namespace lh
