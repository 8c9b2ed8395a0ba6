// RuntimeLodGroup: registration on the manager object, camera distance, level switching and culling.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <new>
#include <string>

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
// Blocks of group-sized slots; freed slots are reused last-freed first. The blocks are never given
// back: they hold no state of their own, only the groups made in them.
class GroupSlots {
public:
    static constexpr std::size_t PerBlock = 128;
    static constexpr std::size_t Slot = (sizeof(RuntimeLodGroup) + 63) / 64 * 64;

    void* Take() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(p, Slot);
            return p;
        }
        if (used_ == PerBlock || blocks_.empty()) {
            blocks_.push_back(static_cast<char*>(::operator new (Slot* PerBlock, std::align_val_t{64})));
            used_ = 0;
        }
        return blocks_.back() + Slot * used_++;
    }
    // A freed slot stays poisoned for the address checker until it is handed out again.
    void Give(void* p) {
        free_.push_back(p);
        ASAN_POISON_MEMORY_REGION(p, Slot);
    }

private:
    std::vector<char*> blocks_;
    std::vector<void*> free_;
    std::size_t used_ = 0;
};

// A cached camera serves while it is enabled and active; otherwise it is looked up again.
engine::Camera* StillUsable(engine::Camera* c) {
    return c && c->enabled() && c->gameObject()->activeSelf() && c->gameObject()->activeInHierarchy() ? c : nullptr;
}

GroupSlots& Slots() {
    static GroupSlots* slots = new GroupSlots(); // outlives resets: memory only; each group gives its slot back
    return *slots;
}

} // namespace

void* RuntimeLodGroup::operator new(std::size_t size) {
    if (size != sizeof(RuntimeLodGroup)) return ::operator new (size, std::align_val_t{alignof(RuntimeLodGroup)});
    return Slots().Take();
}

void RuntimeLodGroup::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (size != sizeof(RuntimeLodGroup)) return ::operator delete (p, std::align_val_t{alignof(RuntimeLodGroup)});
    Slots().Give(p);
}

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
        registry->slots.push_back(LodManager::GroupSlot{this, gameObject()});
    }
    registry->groups.emplace_back(this);
    managerObject_ = manager;
    registry_ = registry;
}

void RuntimeLodGroup::OnDestroy() {
    LodManager* registry = registry_;
    if (!registry || registrySlot_ < 0 || registrySlot_ >= static_cast<int>(registry->slots.size())) return;
    LodManager::GroupSlot& slot = registry->slots[static_cast<size_t>(registrySlot_)];
    if (slot.group == this) slot.group = nullptr;
}

// Within a run only group steps run between two groups, and while none of them reached beyond its
// own group nothing they read elsewhere can have changed: the play state, and the position of the
// camera while no transform moved (the global pose version covers every pose write).
struct RuntimeLodGroup::RunMemo {
    bool valid = false;
    bool playing = false;
    const engine::Camera* camera = nullptr;
    uint64_t poseVersion = 0;
    uint64_t replacements = 0;
    engine::Vector3 cameraPosition{0, 0, 0};
};

// Hints only, nothing is changed: the memory the groups of a run a few entries on will read, in
// stages, each from lines an earlier stage fetched. While nothing moves a group reads its first line
// alone; after a move the next two lines and its transform's pose version. (Fetching what a level
// change touches as well gained nothing measurable: those reads are scattered over each group's own
// entries and meshes.)
void RuntimeLodGroup::FetchAheadInRun(const std::vector<engine::MonoBehaviour*>& pass, std::size_t k, std::size_t end,
                                      bool moved) {
    constexpr std::size_t Lines = 16, Transform = 12;
    auto at = [&](std::size_t ahead) -> const RuntimeLodGroup* {
        return k + ahead < end ? static_cast<const RuntimeLodGroup*>(pass[k + ahead]) : nullptr;
    };
    if (const RuntimeLodGroup* g = at(Lines)) {
        const char* hot = reinterpret_cast<const char*>(&g->cachedCamera_);
        __builtin_prefetch(hot);
        if (moved) {
            __builtin_prefetch(hot + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(&g->ownTransform_));
        }
    }
    if (!moved) return;
    if (const RuntimeLodGroup* g = at(Transform))
        if (const engine::Transform* t = g->ownTransform_)
            __builtin_prefetch(reinterpret_cast<const char*>(t) + sizeof(engine::Transform) - 1);
}

void RuntimeLodGroup::UpdateRun(std::vector<engine::MonoBehaviour*>& pass, std::size_t begin, std::size_t end) {
    RunMemo memo;
    // Whether the last group stepped measured again, which the next ones likely do too.
    bool moved = false;
    for (std::size_t k = begin; k < end; ++k) {
        FetchAheadInRun(pass, k, end, moved);
        auto* group = static_cast<RuntimeLodGroup*>(pass[k]);
        if (!group) continue;
        const uint64_t measured = group->measuredPoseVersion_;
        try {
            if (!group->Step(memo)) memo.valid = false;
        } catch (...) {
            memo.valid = false;
            Debug::LogException(std::current_exception());
        }
        moved = group->measuredPoseVersion_ != measured;
    }
}

void RuntimeLodGroup::LodDistanceSwitcher() {
    RunMemo memo;
    Step(memo);
}

bool RuntimeLodGroup::Step(RunMemo& memo) {
    bool own = true;
    float d = 0.f;
    if (LodSettings::Enabled && !frozen_) {
        if (!memo.valid) {
            memo = RunMemo{};
            memo.playing = engine::Application::isPlaying();
            memo.valid = true;
        }
        engine::Camera* camera = nullptr;
        if (memo.playing) {
            // What PickCamera gives without a look-up or a log; every other case goes through it.
            switch (cameraMode) {
            case LodCameraMode::MainCamera:
                if (cacheMainCamera) camera = StillUsable(cachedCamera_);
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
            if (!(distanceKnown_ && cameraId == distanceCameraId_ && multiplierBits == distanceMultiplierBits_ &&
                  PositionCurrent())) {
                const uint64_t version = engine::Transform::poseVersion();
                const uint64_t replacements = engine::Transform::replacements();
                if (camera != memo.camera || version != memo.poseVersion || replacements != memo.replacements) {
                    memo.cameraPosition = camera->transform()->position();
                    memo.camera = camera;
                    memo.poseVersion = version;
                    memo.replacements = replacements;
                }
                rawDistance_ = engine::Vector3::Distance(MeasuredPosition(), memo.cameraPosition);
                scaledDistance_ = LodSettings::DistanceMultiplier * rawDistance_;
                distanceKnown_ = true;
                distanceCameraId_ = cameraId;
                distanceMultiplierBits_ = multiplierBits;
            }
        } else {
            rawDistance_ = 0.f;
            scaledDistance_ = 0.f;
            distanceKnown_ = false;
        }
        d = scaledDistance_;
    }
    if (d == lastDistance_ || entries_.empty()) return own;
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
        engine::Camera* c = StillUsable(cachedCamera_);
        if (!c) {
            c = engine::Camera::main();
            cachedCamera_ = c;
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

engine::Vector3 RuntimeLodGroup::MeasurePosition() {
    engine::Transform* root = lodRoot_;
    measuredPoseVersion_ = engine::Transform::poseVersion();
    measuredOwn_ = !root;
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
    if (cullMode != LodCullMode::None && distance >= cullDistance) {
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
    lastDistance_ = distance;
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
    if (cullMode == LodCullMode::RemoveMesh) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer; r && r->sharedMesh) {
            entry.culledMesh = r->sharedMesh;
            r->sharedMesh = nullptr;
        }
        if (engine::MeshFilter* f = entry.meshFilter; f && f->sharedMesh()) {
            entry.culledMesh = f->sharedMesh();
            f->setSharedMesh(nullptr);
        }
    } else if (cullMode == LodCullMode::ForceRenderingOff) {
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
    if (cullMode == LodCullMode::RemoveMesh) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer; r && !r->sharedMesh)
            r->sharedMesh = entry.culledMesh;
        if (engine::MeshFilter* f = entry.meshFilter; f && !f->sharedMesh()) f->setSharedMesh(entry.culledMesh);
    } else if (cullMode == LodCullMode::ForceRenderingOff) {
        if (engine::SkinnedMeshRenderer* r = entry.skinnedRenderer) r->forceRenderingOff = entry.savedForceRenderingOff;
        if (engine::MeshRenderer* r = entry.meshRenderer) r->forceRenderingOff = entry.savedForceRenderingOff;
    }
}

void RuntimeLodGroup::ForceRefresh() {
    lastDistance_ += engine::Random::Range(0.1f, 1.f);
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
