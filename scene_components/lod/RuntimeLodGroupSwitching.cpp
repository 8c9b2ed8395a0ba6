// RuntimeLodGroup: registration on the manager object, camera distance, level switching and culling.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include <sys/mman.h>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "scene_components/lod/LodCameraTracker.h"
#include "scene_components/lod/LodManager.h"
#include "scene_components/lod/LodSettings.h"
#include "scene_components/lod/ProximityActivator.h"
#include "scene_components/lod/RuntimeLodGroup.h"

namespace lh {

using engine::Debug;

namespace {
// The manager object last found or made: a scene's groups all start looking for it in the same
// frame, and a search of the whole hierarchy for each of thousands of groups adds up.
engine::Ref<engine::GameObject> lastManager;
const engine::ResetWithRuntime lastManagerReset{[] { lastManager = nullptr; }};

engine::GameObject* FindManager() {
    engine::GameObject* m = lastManager;
    if (m && m->activeInHierarchy() && m->name() == LodManager::ObjectName) return m;
    m = engine::GameObject::Find(LodManager::ObjectName);
    lastManager = m;
    return m;
}
// Blocks of group-sized slots (LodGroupBlocks); freed slots are reused last-freed first. The blocks
// are carved from arenas on 2-MiB boundaries that the kernel may back with huge pages: a frame's walk
// over thousands of groups then spans few page-table entries. Arenas are never given back: they hold
// no state of their own, only the groups made in them.
class GroupSlots {
public:
    using Blocks = LodGroupBlocks;

    void* Take() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(p, Blocks::Slot);
            ASAN_UNPOISON_MEMORY_REGION(Blocks::RecordAt(p), sizeof(LodGroupHot));
            ASAN_UNPOISON_MEMORY_REGION(Blocks::MarksAt(p), sizeof(LodGroupMarks));
            return p;
        }
        if (used_ == Blocks::PerBlock || !block_) {
            block_ = NewBlock();
            used_ = 0;
        }
        return block_ + Blocks::Slots + Blocks::Slot * used_++;
    }
    // A freed slot and its record stay poisoned for the address checker until handed out again.
    void Give(void* p) {
        free_.push_back(p);
        ASAN_POISON_MEMORY_REGION(p, Blocks::Slot);
        ASAN_POISON_MEMORY_REGION(Blocks::RecordAt(p), sizeof(LodGroupHot));
        ASAN_POISON_MEMORY_REGION(Blocks::MarksAt(p), sizeof(LodGroupMarks));
    }

    // A group of another size: a block of its own, given back with the group.
    static void* TakeSingle(std::size_t size) {
        const std::size_t bytes = (Blocks::SingleObject + size + Blocks::Bytes - 1) / Blocks::Bytes * Blocks::Bytes;
        char* block = static_cast<char*>(::operator new (bytes, std::align_val_t{Blocks::Bytes}));
        return block + Blocks::SingleObject;
    }
    static void GiveSingle(void* p) {
        ::operator delete (static_cast<char*>(p) - Blocks::SingleObject, std::align_val_t{Blocks::Bytes});
    }

private:
    static constexpr std::size_t HugePage = std::size_t{2} << 20;
    static constexpr std::size_t ArenaBytes = std::size_t{32} << 20;

    char* NewBlock() {
        if (arenaLeft_ < Blocks::Bytes) {
            try {
                arenaAt_ = static_cast<char*>(::operator new (ArenaBytes, std::align_val_t{HugePage}));
            } catch (const std::bad_alloc&) {
                // No room for a whole arena: one block on its own still serves.
                arenaAt_ = nullptr;
                arenaLeft_ = 0;
                arenas_.push_back(static_cast<char*>(::operator new (Blocks::Bytes, std::align_val_t{Blocks::Bytes})));
                return arenas_.back();
            }
#ifdef MADV_HUGEPAGE
            madvise(arenaAt_, ArenaBytes, MADV_HUGEPAGE); // a hint: without huge pages the arena works the same
#endif
            arenas_.push_back(arenaAt_);
            arenaLeft_ = ArenaBytes;
        }
        char* block = arenaAt_;
        arenaAt_ += Blocks::Bytes;
        arenaLeft_ -= Blocks::Bytes;
        return block;
    }

    std::vector<char*> arenas_;
    char* arenaAt_ = nullptr;
    std::size_t arenaLeft_ = 0;
    char* block_ = nullptr;
    std::size_t used_ = 0;
    std::vector<void*> free_;
};

// A cached camera serves while it is enabled and active; otherwise it is looked up again.
engine::Camera* StillUsable(engine::Camera* c) {
    return c && c->enabled() && c->gameObject()->activeSelf() && c->gameObject()->activeInHierarchy() ? c : nullptr;
}

// Two handles of the same object and liveness block read alike: one check serves both.
bool SameHandle(const engine::Ref<engine::Camera>& a, const engine::Ref<engine::Camera>& b) { return a.SameAs(b); }

GroupSlots& Slots() {
    static GroupSlots* slots = new GroupSlots(); // outlives resets: memory only; each group gives its slot back
    return *slots;
}

} // namespace

void* RuntimeLodGroup::operator new(std::size_t size) {
    if (size != sizeof(RuntimeLodGroup)) return GroupSlots::TakeSingle(size);
    return Slots().Take();
}

void RuntimeLodGroup::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (size != sizeof(RuntimeLodGroup)) return GroupSlots::GiveSingle(p);
    Slots().Give(p);
}

LodGroupHot* RuntimeLodGroup::NewHotRecord(RuntimeLodGroup* group) { return new (&HotOf(group)) LodGroupHot(); }

LodGroupMarks* RuntimeLodGroup::NewMarks(RuntimeLodGroup* group) {
    return new (LodGroupBlocks::MarksAt(group)) LodGroupMarks();
}

RuntimeLodGroup::~RuntimeLodGroup() { std::destroy_at(hot_); }

void RuntimeLodGroup::Start() {
    UpdateLevel(0.f);
    if (engine::Application::isPlaying()) Register();
}

void RuntimeLodGroup::Register() {
    engine::GameObject* manager = FindManager();
    if (!manager) {
        manager = engine::GameObject::Create(std::string(LodManager::ObjectName));
        manager->transform()->setPosition(engine::Vector3::zero());
        manager->AddComponent<LodCameraTracker>();
        manager->AddComponent<LodManager>();
        lastManager = manager;
    }
    auto* registry = manager->GetComponent<LodManager>();
    if (!registry) {
        Debug::LogError(std::string(NotAManagerError));
        return;
    }
    if (registry->slots.size() == registry->groups.size()) {
        registrySlot_ = static_cast<int>(registry->slots.size());
        registry->AddSlot(marks_, gameObject());
    }
    registry->groups.emplace_back(this);
    managerObject_ = manager;
    registry_ = registry;
}

void RuntimeLodGroup::OnDestroy() {
    LodManager* registry = registry_;
    if (!registry || registrySlot_ < 0 || registrySlot_ >= static_cast<int>(registry->slots.size())) return;
    LodManager::GroupSlot& slot = registry->slots[static_cast<size_t>(registrySlot_)];
    if (slot.marks == marks_) slot.marks = nullptr;
}

// Within a run only group steps run between two groups, and while none of them reached beyond its
// own group nothing they read elsewhere can have changed: the play state, and the position of the
// camera while no transform moved (the global pose version covers every pose write).
// Likewise a cached main camera found usable stays so, and a group caching the same handle with the
// same distances, poses and multiplier as at its last measure has nothing to do (`Unchanged`).
struct RuntimeLodGroup::RunMemo {
    bool valid = false;
    bool playing = false;
    const engine::Camera* camera = nullptr;
    uint64_t poseVersion = 0;
    uint64_t replacements = 0;
    engine::Vector3 cameraPosition{0, 0, 0};
    bool stillKnown = false;
    int32_t stillCameraId = 0;
    uint32_t stillMultiplierBits = 0;
    engine::Ref<engine::Camera> stillCamera; // a usable cached main camera

    // Exactly the case in which Step would read its record and return at once.
    bool Unchanged(const LodGroupHot& hot) const {
        return valid && stillKnown && hot.cameraMode == LodCameraMode::MainCamera && hot.cacheMainCamera &&
               !hot.frozen && hot.distanceKnown && hot.measuredOwn && !hot.hasLodRoot &&
               SameHandle(hot.cachedCamera, stillCamera) && hot.distanceCameraId == stillCameraId &&
               hot.distanceMultiplierBits == stillMultiplierBits &&
               hot.measuredPoseVersion == engine::Transform::poseVersion() && hot.scaledDistance == hot.lastDistance &&
               LodSettings::Enabled;
    }
};

void RuntimeLodGroup::UpdateRun(std::vector<engine::MonoBehaviour*>& pass, std::size_t begin, std::size_t end) {
    RunMemo memo;
    // No fetch hints: the records lie one after another and the processor's own fetching serves
    // them; hints for what a move reads (the group's lines, its transform) measured no gain.
    for (std::size_t k = begin; k < end; ++k) {
        auto* group = static_cast<RuntimeLodGroup*>(pass[k]);
        if (!group) continue;
        LodGroupHot& hot = HotOf(group);
        if (memo.Unchanged(hot)) continue;
        try {
            if (!group->Step(memo, hot)) memo.valid = false;
        } catch (...) {
            memo.valid = false;
            Debug::LogException(std::current_exception());
        }
    }
}

void RuntimeLodGroup::LodDistanceSwitcher() {
    RunMemo memo;
    Step(memo, *hot_);
}

// Reads the record alone while the camera and every pose stay as they were.
bool RuntimeLodGroup::Step(RunMemo& memo, LodGroupHot& hot) {
    bool own = true;
    float d = 0.f;
    if (LodSettings::Enabled && !hot.frozen) {
        if (!memo.valid) {
            memo = RunMemo{};
            memo.playing = engine::Application::isPlaying();
            memo.valid = true;
        }
        engine::Camera* camera = nullptr;
        if (memo.playing) {
            // What PickCamera gives without a look-up or a log; every other case goes through it.
            switch (hot.cameraMode) {
            case LodCameraMode::MainCamera:
                if (hot.cacheMainCamera) camera = StillUsable(hot.cachedCamera);
                if (camera && !memo.stillKnown) {
                    memo.stillKnown = true;
                    memo.stillCamera = hot.cachedCamera;
                    memo.stillCameraId = camera->GetInstanceID();
                    memo.stillMultiplierBits = std::bit_cast<uint32_t>(LodSettings::DistanceMultiplier);
                }
                break;
            case LodCameraMode::ReferenceCamera: camera = LodSettings::ReferenceCamera; break;
            case LodCameraMode::GivenCamera: camera = givenCamera; break;
            }
            if (!camera) {
                camera = PickCamera();
                own = false;
            }
        }
        if (camera) {
            const int32_t cameraId = camera->GetInstanceID();
            const uint32_t multiplierBits = std::bit_cast<uint32_t>(LodSettings::DistanceMultiplier);
            // The same camera, multiplier and poses as at the last measure give its distances again.
            if (!(hot.distanceKnown && cameraId == hot.distanceCameraId &&
                  multiplierBits == hot.distanceMultiplierBits && PositionCurrent(hot))) {
                const uint64_t version = engine::Transform::poseVersion();
                const uint64_t replacements = engine::Transform::replacements();
                if (camera != memo.camera || version != memo.poseVersion || replacements != memo.replacements) {
                    memo.cameraPosition = camera->transform()->position();
                    memo.camera = camera;
                    memo.poseVersion = version;
                    memo.replacements = replacements;
                }
                rawDistance_ = engine::Vector3::Distance(MeasuredPosition(hot), memo.cameraPosition);
                hot.scaledDistance = LodSettings::DistanceMultiplier * rawDistance_;
                hot.distanceKnown = true;
                hot.distanceCameraId = cameraId;
                hot.distanceMultiplierBits = multiplierBits;
            }
        } else {
            rawDistance_ = 0.f;
            hot.scaledDistance = 0.f;
            hot.distanceKnown = false;
        }
        d = hot.scaledDistance;
    }
    if (d == hot.lastDistance || !hot.hasEntries) return own;
    const int level = currentLevel_;
    ChangeLevel(d);
    return own && level == currentLevel_;
}

engine::Camera* RuntimeLodGroup::PickCamera() {
    switch (cameraMode) {
    case LodCameraMode::MainCamera: {
        if (!cacheMainCamera) {
            engine::Camera* c = engine::Camera::main();
            if (!c) Debug::LogError(std::string(MainCameraError));
            return c;
        }
        engine::Camera* c = StillUsable(hot_->cachedCamera);
        if (!c) {
            c = engine::Camera::main();
            hot_->cachedCamera = c;
        }
        if (!c) Debug::LogError(std::string(MainCameraError));
        return c;
    }
    case LodCameraMode::ReferenceCamera: {
        engine::Camera* c = LodSettings::ReferenceCamera;
        if (!c) Debug::LogError(std::string(ReferenceCameraError));
        return c;
    }
    case LodCameraMode::GivenCamera: {
        engine::Camera* c = givenCamera;
        if (!c) {
            std::string s(GivenCameraPrefix);
            s += gameObject()->name();
            s += GivenCameraSuffix;
            Debug::LogError(s);
        }
        return c;
    }
    }
    return nullptr;
}

engine::Vector3 RuntimeLodGroup::MeasurePosition(LodGroupHot& hot) {
    engine::Transform* root = lodRoot_;
    hot.measuredPoseVersion = engine::Transform::poseVersion();
    hot.measuredOwn = !root;
    const engine::Transform* from = root;
    if (!from) {
        if (!ownTransform_ || ownTransformAt_ != engine::Transform::replacements()) {
            ownTransform_ = transform();
            ownTransformAt_ = engine::Transform::replacements();
        }
        from = ownTransform_;
    }
    const uint32_t fromVersion = from->worldPoseVersion();
    if (from != measuredFrom_ || fromVersion != measuredFromVersion_) {
        measuredPosition_ = from->position();
        measuredFrom_ = from;
        measuredFromVersion_ = fromVersion;
    }
    return measuredPosition_;
}

void RuntimeLodGroup::ChangeLevel(float distance) {
    // With no simplified level only the full mesh exists: level 0 stays.
    const int top = std::min(levelCount, LodMaxLevelCount);
    int level = 0;
    for (int k = top; k >= 1; --k)
        if (levelDistances[static_cast<size_t>(k)] <= distance) {
            level = k;
            break;
        }
    // The records from the group's address: no load of the settings' pointers into them.
    const LodGroupMarks& marks = MarksOf(this);
    if (marks.cullMode != LodCullMode::None && distance >= marks.cullDistance) {
        if (currentLevel_ != LodCulledLevel) {
            for (LodEntry& e : entries_) CullEntry(e);
            currentLevel_ = LodCulledLevel;
        }
    } else if (level != currentLevel_) {
        for (LodEntry& e : entries_) {
            RestoreEntry(e);
            ApplyLevel(e, level);
        }
        currentLevel_ = level;
    }
    HotOf(this).lastDistance = distance;
}

void RuntimeLodGroup::ApplyLevel(LodEntry& entry, int level) {
    const size_t slot = static_cast<size_t>(level);
    if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer) {
        r->sharedMesh = entry.levelMeshes[slot];
        if (entry.perLevelMaterials) r->setSharedMaterials(entry.materialSets[slot].materials);
        r->setEnabled(false);
        r->setEnabled(true);
    } else if (engine::MeshFilter* f = entry.meshFilter) {
        engine::MeshRenderer* r = entry.meshRenderer;
        if (!r) return;
        f->setSharedMesh(entry.levelMeshes[slot]);
        if (entry.perLevelMaterials) r->setSharedMaterials(entry.materialSets[slot].materials);
    }
}

void RuntimeLodGroup::CullEntry(LodEntry& entry) {
    const LodCullMode mode = MarksOf(this).cullMode;
    if (mode == LodCullMode::RemoveMesh) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer; r && r->sharedMesh) {
            entry.culledMesh = r->sharedMesh;
            r->sharedMesh = nullptr;
        }
        if (engine::MeshFilter* f = entry.meshFilter; f && f->sharedMesh()) {
            entry.culledMesh = f->sharedMesh();
            f->setSharedMesh(nullptr);
        }
    } else if (mode == LodCullMode::ForceRenderingOff) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer) {
            entry.savedForceRenderingOff = r->forceRenderingOff;
            r->forceRenderingOff = true;
        }
        if (engine::MeshRenderer* r = entry.meshRenderer) {
            entry.savedForceRenderingOff = r->forceRenderingOff;
            r->forceRenderingOff = true;
        }
    }
}

void RuntimeLodGroup::RestoreEntry(LodEntry& entry) {
    const LodCullMode mode = MarksOf(this).cullMode;
    if (mode == LodCullMode::RemoveMesh) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer; r && !r->sharedMesh)
            r->sharedMesh = entry.culledMesh;
        if (engine::MeshFilter* f = entry.meshFilter; f && !f->sharedMesh()) f->setSharedMesh(entry.culledMesh);
    } else if (mode == LodCullMode::ForceRenderingOff) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer) r->forceRenderingOff = entry.savedForceRenderingOff;
        if (engine::MeshRenderer* r = entry.meshRenderer) r->forceRenderingOff = entry.savedForceRenderingOff;
    }
}

void RuntimeLodGroup::ForceRefresh() {
    hot_->lastDistance += engine::Random::Range(0.1f, 1.f);
    currentLevel_ = -1;
    LodDistanceSwitcher();
}

int RuntimeLodGroup::CurrentLevel() const { return IsCulled() ? ClampedLevelCount() - 1 : currentLevel_; }

int RuntimeLodGroup::ClampedLevelCount() const { return std::clamp(levelCount, 1, LodMaxLevelCount); }

std::vector<RuntimeLodGroup*> RuntimeLodGroup::GetAllGroups() const {
    std::vector<RuntimeLodGroup*> out;
    if (!engine::Application::isPlaying()) {
        Debug::LogError(std::string(NotPlayingError));
        return out;
    }
    if (LodManager* registry = registry_)
        for (const auto& g : registry->groups)
            if (g) out.push_back(g);
    return out;
}

std::vector<ProximityActivator*> RuntimeLodGroup::GetAllActivators() const {
    std::vector<ProximityActivator*> out;
    if (!engine::Application::isPlaying()) {
        Debug::LogError(std::string(NotPlayingError));
        return out;
    }
    if (LodManager* registry = registry_)
        for (const auto& a : registry->activators)
            if (a) out.push_back(a);
    return out;
}

void RuntimeLodGroup::SetCameraForAll(engine::Camera* camera) {
    if (!engine::Application::isPlaying()) {
        Debug::LogError(std::string(NotPlayingError));
        return;
    }
    givenCamera = camera;
    if (LodManager* registry = registry_)
        for (const auto& g : registry->groups)
            if (RuntimeLodGroup* group = g) group->givenCamera = camera;
}

} // namespace lh
