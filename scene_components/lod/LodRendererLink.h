// Put by generation on each gathered renderer's object: reads and replaces that renderer's level
// meshes and material sets in its group.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace lh {

class RuntimeLodGroup;
struct LodEntry;

class LodRendererLink : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LevelOutOfRangeError = "LodRendererLink: the level is out of range (0 to 8)";
    static constexpr std::string_view MeshLevelOutOfRangeError =
        "LodRendererLink.SetLevelMesh: the level is out of range (0 to 8)";
    static constexpr std::string_view MaterialLevelOutOfRangeError =
        "LodRendererLink.SetLevelMaterials: the level is out of range (0 to 8)";
    static constexpr std::string_view MaterialsOffError = "LodRendererLink: the group has no per-level materials";
    static constexpr std::string_view NoEntryError = "LodRendererLink: the group holds no entry for this renderer";

    engine::Ref<RuntimeLodGroup> group;
    int entryIndex = -1;

    RuntimeLodGroup* Group() const { return group; }
    int LevelCount() const;
    // A level outside 0 … 8 logs an error: the getters return none, the setters change nothing.
    std::shared_ptr<engine::Mesh> GetLevelMesh(int level) const;
    // Shown at once when the level is the current one.
    void SetLevelMesh(int level, std::shared_ptr<engine::Mesh> mesh);
    bool HasLevelMaterials() const;
    std::vector<std::shared_ptr<engine::Material>> GetLevelMaterials(int level) const;
    void SetLevelMaterials(int level, std::vector<std::shared_ptr<engine::Material>> materials);

private:
    // The group's record of this renderer, or null (logged) while there is none.
    LodEntry* Entry() const;
};

} // namespace lh
