// A model's run-time level of detail: simplified copies of its meshes generated on request, one
// entry per renderer, switched by the distance to a camera and culled beyond a cull distance;
// removable, or baked into the engine's LODGroups. Groups register on the scene's LodManager.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/UnityEvent.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Coroutine.h"
#include "scene_components/lod/LodEntry.h"
#include "scene_components/lod/LodGroupHot.h"

namespace lh {

class LodManager;
class LodRendererLink;
class ProximityActivator;

class RuntimeLodGroup : public engine::MonoBehaviour {
public:
    // What each level distance and (after the settings check) each used distance is raised to.
    static constexpr std::array<float, LodLevelSlots> MinimumDistances{1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f};
    static constexpr std::array<float, LodLevelSlots> DefaultQualities{100.f, 70.f, 45.f, 25.f, 15.f,
                                                                       10.f,  6.f,  4.f,  2.f};
    static constexpr std::array<float, LodLevelSlots> DefaultDistances{0.f,   30.f,  60.f,  100.f, 140.f,
                                                                       180.f, 210.f, 235.f, 255.f};

    static constexpr std::string_view AlreadyGeneratedPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view AlreadyGeneratedSuffix = " already has levels; remove them first";
    static constexpr std::string_view GeneratingPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view GeneratingSuffix = " is generating its levels already";
    static constexpr std::string_view NothingToRemovePrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view NothingToRemoveSuffix = " has no levels to remove";
    static constexpr std::string_view NothingToSimplifyPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view NothingToSimplifySuffix = " found no mesh to simplify";
    static constexpr std::string_view GeneratedPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view GeneratedSuffix = " generated its levels";
    static constexpr std::string_view RemovedPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view RemovedSuffix = " removed its levels";
    static constexpr std::string_view BakedPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view BakedSuffix = " was baked into LODGroups";
    static constexpr std::string_view BakedLevelPrefix = "LOD ";
    static constexpr std::string_view BakedLevelSuffix = "";
    static constexpr std::string_view ForeignRootError = "RuntimeLodGroup.SetLodRoot: the transform is not in the "
                                                         "group's hierarchy";
    static constexpr std::string_view MainCameraError = "RuntimeLodGroup: there is no main camera";
    static constexpr std::string_view ReferenceCameraError = "RuntimeLodGroup: there is no reference camera";
    static constexpr std::string_view GivenCameraPrefix = "RuntimeLodGroup on ";
    static constexpr std::string_view GivenCameraSuffix = " has no given camera";
    static constexpr std::string_view NotPlayingError = "RuntimeLodGroup: the registry exists only in play mode";
    static constexpr std::string_view NotAManagerError = "RuntimeLodGroup: the object named for the LOD manager "
                                                         "carries no LodManager; the group is not registered";

private:
    // First, so that the settings kept in them can point into them as they are made.
    LodGroupHot* const hot_ = NewHotRecord(this);
    LodGroupMarks* const marks_ = NewMarks(this);

public:
    // ---- settings (set in the scene) ----
    LodGatherMode gatherMode = LodGatherMode::Children;
    bool includeInactive = false;
    std::vector<engine::Ref<engine::GameObject>> excludedObjects;
    // Percent of the full mesh's triangles per level (entry 0 is the full mesh).
    std::array<float, LodLevelSlots> levelQualities = DefaultQualities;
    bool keepBindPoses = true;
    bool smartLink = true;
    bool optimizeMesh = false;
    bool perLevelMaterials = false;
    // 0 … 4 (quality factor and aggressiveness); any other value keeps almost nothing.
    int simplificationPreset = 0;
    engine::Ref<engine::Camera> givenCamera;
    // Read by every frame's switch or every marking pass: their values live in the group's records.
    LodHotField<LodCameraMode> cameraMode{hot_->cameraMode, LodCameraMode::ReferenceCamera};
    LodHotField<bool> cacheMainCamera{hot_->cacheMainCamera, true};
    LodHotField<LodCullMode> cullMode{marks_->cullMode, LodCullMode::RemoveMesh};
    LodHotField<float> cullDistance{marks_->cullDistance, 270.f};

    // What a move reads beyond the record sits in one line, what a level change adds in the next.
private:
    // The group's own transform, fetched again only after a transform was replaced somewhere.
    alignas(64) engine::Transform* ownTransform_ = nullptr;
    uint64_t ownTransformAt_ = 0; // Transform::replacements() when fetched
    const engine::Transform* measuredFrom_ = nullptr;
    engine::Vector3 measuredPosition_{0, 0, 0};
    // The own pose version of the transform measured from, then: after some transform moved, the
    // position is read again only when this one's world pose changed.
    uint32_t measuredFromVersion_ = 0;
    float rawDistance_ = 0.f;
    int currentLevel_ = -1;

public:
    int levelCount = 3;

private:
    alignas(64) std::vector<LodEntry> entries_;

public:
    // Level i shows from levelDistances[i] on (entry 0 unused).
    std::array<float, LodLevelSlots> levelDistances = DefaultDistances;

private:
    engine::Ref<engine::Transform> lodRoot_;

    // The manager and this group's place in its marking slots.
    engine::Ref<LodManager> registry_;
    int registrySlot_ = -1; // in registry_->slots

public:
    // Raised after generation and after removal, in play mode only.
    engine::UnityEvent<> onGenerated;
    engine::UnityEvent<> onRemoved;

    // ---- generation ----
    // Refused (logged) when levels exist or a generation is under way; else starts RuntimeLodBuilder.
    void GenerateLods();
    // Two end-of-frame waits per level per renderer in play mode; `entries` are replaced at the end.
    engine::Coroutine RuntimeLodBuilder();
    // Warns when there is nothing to remove.
    void RemoveLods(bool collectGarbage, bool unloadUnusedAssets);
    // Gives every renderer its full mesh and materials back, destroys the links, forgets the levels.
    void RemoveLevels(bool collectGarbage, bool unloadUnusedAssets);
    // Turns the levels into LODGroups with one child object per level, then removes this component.
    void LodGroupAssembler();
    // levelCount clamped to 0 … 8, distances raised to their minimums, the cull distance kept past
    // the last used level; with fixOrder, qualities made to fall and distances to rise.
    void ValidateSettings(bool fixOrder);
    std::shared_ptr<engine::Mesh> SimplifyMesh(const std::shared_ptr<engine::Mesh>& source, float quality,
                                               bool copyBindPoses) const;
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;
    static MaterialList CopyMaterials(const MaterialList& materials);
    // Null clears the root; a transform outside this hierarchy is refused (logged).
    bool SetLodRoot(engine::Transform* root);
    engine::Transform* LodRoot() const { return lodRoot_; }
    bool HasEntries() const { return hot_->hasEntries; }
    bool Generating() const { return generating_; }
    const std::vector<LodEntry>& Entries() const { return entries_; }
    std::vector<LodRendererLink*> GetLinks() const;
    // Fixed answers for the scene's tooling.
    static std::string_view Description() { return "Generates simplified levels of detail at run time"; }
    static bool IsRuntimeGroup() { return true; }

    // Groups are laid out one after another in blocks of their own, in the order they are made: a
    // frame walks thousands of them, and neighbours in memory let the reads stream.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    ~RuntimeLodGroup() override;
    // The records beside a group's memory, found from the group's address alone.
    static LodGroupHot& HotOf(const RuntimeLodGroup* group);
    static const LodGroupMarks& MarksOf(const RuntimeLodGroup* group);

    // ---- switching ----
    void Start() override;
    void Update() override { LodDistanceSwitcher(); }
    // The frame loop steps groups that sit next to each other in the update pass in one call
    // (platform/runtime/UpdateRuns.h): each exactly as its Update, in the pass's order.
    using UpdateRunOwner = RuntimeLodGroup;
    static void UpdateRun(std::vector<engine::MonoBehaviour*>& pass, std::size_t begin, std::size_t end);
    // Takes the group out of the manager's marking slots (its handle in `groups` reads null after).
    void OnDestroy() override;
    // Measures the camera distance (0 while switching is off or the group is frozen) and updates.
    void LodDistanceSwitcher();
    void UpdateLevel(float distance) {
        if (!hot_->hasEntries || distance == hot_->lastDistance) return;
        ChangeLevel(distance);
    }
    void ApplyLevel(LodEntry& entry, int level);
    void CullEntry(LodEntry& entry);
    void RestoreEntry(LodEntry& entry);
    // Makes the next update re-apply the level at once (after a level mesh or material change).
    void ForceRefresh();
    // While culled: ClampedLevelCount() - 1.
    int CurrentLevel() const;
    int ClampedLevelCount() const;
    bool IsCulled() const { return currentLevel_ == LodCulledLevel; }
    float ScaledDistance() const { return hot_->scaledDistance; }
    float RawDistance() const { return rawDistance_; }
    float LastDistance() const { return hot_->lastDistance; }
    bool Frozen() const { return hot_->frozen; }
    void setFrozen(bool value) { hot_->frozen = value; }
    // Play mode only (else logged, empty): the live registered groups and the activators.
    std::vector<RuntimeLodGroup*> GetAllGroups() const;
    std::vector<ProximityActivator*> GetAllActivators() const;
    // Play mode only: this group's and every registered group's given camera.
    void SetCameraForAll(engine::Camera* camera);
    engine::GameObject* ManagerObject() const { return managerObject_; }

private:
    friend class LodRendererLink;

    // What consecutive steps of one run share while none of them reached beyond its own group.
    struct RunMemo;
    static LodGroupHot* NewHotRecord(RuntimeLodGroup* group);
    static LodGroupMarks* NewMarks(RuntimeLodGroup* group);
    // After entries_ was replaced or cleared.
    void EntriesChanged() { hot_->hasEntries = marks_->hasEntries = !entries_.empty(); }
    // One LodDistanceSwitcher; false when it reached beyond the group (logged, switched renderers),
    // after which a run's memo is dropped.
    bool Step(RunMemo& memo, LodGroupHot& hot);
    engine::Camera* PickCamera();
    // UpdateLevel once the distance changed.
    void ChangeLevel(float distance);
    // The lod root's world position (the group's own transform without one), read again only after
    // that transform's world pose changed or the root changed.
    engine::Vector3 MeasuredPosition(LodGroupHot& hot) {
        return PositionCurrent(hot) ? measuredPosition_ : MeasurePosition(hot);
    }
    // No pose written anywhere since the last measure, from the root (or own transform) measured.
    bool PositionCurrent(const LodGroupHot& hot) const {
        if (engine::Transform::poseVersion() != hot.measuredPoseVersion) return false;
        engine::Transform* root = hot.hasLodRoot ? lodRoot_.get() : nullptr;
        return root ? root == measuredFrom_ : hot.measuredOwn;
    }
    engine::Vector3 MeasurePosition(LodGroupHot& hot);
    void Register();
    // The renderers to simplify, skinned ones first.
    std::vector<LodEntry> Gather() const;
    struct GenerationScope;

    engine::Ref<engine::GameObject> managerObject_;
    bool generating_ = false;
};

// Groups' memory: blocks of `Bytes` aligned to their size, each a row of records, a row of marks and
// then a row of group-sized slots, the i-th slot's record and marks the i-th. A group of any other
// size (a subclass with members of its own) gets a block to itself, its record and marks in the
// block's second and third lines.
struct LodGroupBlocks {
    static constexpr std::size_t Bytes = std::size_t{1} << 17;
    static constexpr std::size_t Slot = (sizeof(RuntimeLodGroup) + 63) / 64 * 64;
    static constexpr std::size_t PerSlot = sizeof(LodGroupHot) + sizeof(LodGroupMarks);
    static constexpr std::size_t PerBlock = (Bytes - 64) / (Slot + PerSlot) / 4 * 4;
    static constexpr std::size_t MarksRow = PerBlock * sizeof(LodGroupHot);
    static constexpr std::size_t Slots = MarksRow + PerBlock * sizeof(LodGroupMarks); // 64-byte aligned
    static constexpr std::size_t SingleRecord = 64;
    static constexpr std::size_t SingleMarks = 128;
    static constexpr std::size_t SingleObject = 192;
    static_assert(PerBlock >= 16 && Slots >= 16 * SingleObject && Slots % 64 == 0);
    static_assert(Slots + PerBlock * Slot <= Bytes);

    static std::size_t Index(std::uintptr_t offset) { return (offset - Slots) / Slot; }
    static LodGroupHot* RecordAt(const void* group) {
        const auto at = reinterpret_cast<std::uintptr_t>(group);
        const std::uintptr_t base = at & ~std::uintptr_t{Bytes - 1};
        const std::uintptr_t offset = at - base;
        if (offset < Slots) return reinterpret_cast<LodGroupHot*>(base + SingleRecord);
        return reinterpret_cast<LodGroupHot*>(base + Index(offset) * sizeof(LodGroupHot));
    }
    static LodGroupMarks* MarksAt(const void* group) {
        const auto at = reinterpret_cast<std::uintptr_t>(group);
        const std::uintptr_t base = at & ~std::uintptr_t{Bytes - 1};
        const std::uintptr_t offset = at - base;
        if (offset < Slots) return reinterpret_cast<LodGroupMarks*>(base + SingleMarks);
        return reinterpret_cast<LodGroupMarks*>(base + MarksRow + Index(offset) * sizeof(LodGroupMarks));
    }
};

inline LodGroupHot& RuntimeLodGroup::HotOf(const RuntimeLodGroup* group) { return *LodGroupBlocks::RecordAt(group); }
inline const LodGroupMarks& RuntimeLodGroup::MarksOf(const RuntimeLodGroup* group) {
    return *LodGroupBlocks::MarksAt(group);
}

} // namespace lh
