/*
 * Finds a renderer's record in its group and reads or replaces one level's mesh or materials
 * there. The accessors check the level before they ask Entry() for the record, so the array index
 * is valid when it is used. The setters store the new value first and then call ForceRefresh on
 * the group.
 */
#include "scene_components/lod/LodRendererLink.h"

#include <string>

#include "platform/log/Debug.h"
#include "scene_components/lod/RuntimeLodGroup.h"

namespace lh {
namespace {

using engine::Debug;

// Negative levels are refused with the others: they would index before the arrays.
bool InRange(int level) { return level >= 0 && level < LodLevelSlots; }

} // namespace

// Looks the record up on each call, because generation replaces the group's vector and removal
// empties it; the returned pointer is good only until then. While a generation runs, links exist
// but entries_ is still empty, so this logs and returns null.
LodEntry* LodRendererLink::Entry() const {
    RuntimeLodGroup* g = group;
    if (!g || entryIndex < 0 || entryIndex >= static_cast<int>(g->entries_.size())) {
        Debug::LogError(std::string(NoEntryError));
        return nullptr;
    }
    return &g->entries_[static_cast<size_t>(entryIndex)];
}

int LodRendererLink::LevelCount() const {
    RuntimeLodGroup* g = group;
    return g ? g->levelCount : 0;
}

bool LodRendererLink::HasLevelMaterials() const {
    RuntimeLodGroup* g = group;
    return g && g->perLevelMaterials;
}

std::shared_ptr<engine::Mesh> LodRendererLink::GetLevelMesh(int level) const {
    if (!InRange(level)) {
        Debug::LogError(std::string(LevelOutOfRangeError));
        return nullptr;
    }
    LodEntry* e = Entry();
    return e ? e->levelMeshes[static_cast<size_t>(level)] : nullptr;
}

void LodRendererLink::SetLevelMesh(int level, std::shared_ptr<engine::Mesh> mesh) {
    if (!InRange(level)) {
        Debug::LogError(std::string(MeshLevelOutOfRangeError));
        return;
    }
    LodEntry* e = Entry();
    if (!e) return;
    e->levelMeshes[static_cast<size_t>(level)] = std::move(mesh);
    // Entry() found a record, so group was live just now and needs no second check.
    group->ForceRefresh();
}

std::vector<std::shared_ptr<engine::Material>> LodRendererLink::GetLevelMaterials(int level) const {
    // Also false when the group is gone, so that case logs this error and not the one about a
    // missing entry.
    if (!HasLevelMaterials()) {
        Debug::LogError(std::string(MaterialsOffError));
        return {};
    }
    if (!InRange(level)) {
        Debug::LogError(std::string(LevelOutOfRangeError));
        return {};
    }
    LodEntry* e = Entry();
    return e ? e->materialSets[static_cast<size_t>(level)].materials : std::vector<std::shared_ptr<engine::Material>>{};
}

void LodRendererLink::SetLevelMaterials(int level, std::vector<std::shared_ptr<engine::Material>> materials) {
    if (!HasLevelMaterials()) {
        Debug::LogError(std::string(MaterialsOffError));
        return;
    }
    if (!InRange(level)) {
        Debug::LogError(std::string(MaterialLevelOutOfRangeError));
        return;
    }
    LodEntry* e = Entry();
    if (!e) return;
    e->materialSets[static_cast<size_t>(level)].materials = std::move(materials);
    group->ForceRefresh();
}

} // namespace lh
