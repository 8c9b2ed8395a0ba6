// RuntimeLodGroup: registration on the manager object, camera distance, level switching and culling.
#include <algorithm>
#include <string>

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
} // namespace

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

// A slot's group is live while set (a group clears its slot as it is destroyed), the contract the
// activator's marking pass reads the slots by too.
void RuntimeLodGroup::FetchAhead() const {
    constexpr size_t Near = 8, Far = 16;
    // While nothing moved a frame reads little beyond the group's own lines, and fetching costs more
    // than it spares.
    if (engine::Transform::poseVersion() == measuredPoseVersion_) return;
    const LodManager* registry = registry_;
    if (!registry || registrySlot_ < 0) return;
    const auto& slots = registry->slots;
    const size_t here = static_cast<size_t>(registrySlot_);
    // The lines of the group Far slots on (its address only)...
    if (here + Far < slots.size())
        if (const RuntimeLodGroup* later = slots[here + Far].group) {
            __builtin_prefetch(later); // the object's header, read by the update call
            const char* hot = reinterpret_cast<const char*>(&later->cullMode);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(hot + 64 * line);
        }
    // ...and, through the lines of the one Near slots on (fetched Near groups ago), what it reads
    // beyond them after a move: its transform's pose version at the transform's end, its first entry.
    if (here + Near < slots.size())
        if (const RuntimeLodGroup* next = slots[here + Near].group) {
            if (const engine::Transform* t = next->ownTransform_)
                __builtin_prefetch(reinterpret_cast<const char*>(t) + sizeof(engine::Transform) - 1);
            if (!next->entries_.empty()) {
                const char* entry = reinterpret_cast<const char*>(next->entries_.data());
                __builtin_prefetch(entry);
                __builtin_prefetch(entry + 64);
            }
        }
}

engine::Camera* RuntimeLodGroup::PickCamera() {
    switch (cameraMode) {
    case LodCameraMode::MainCamera: {
        if (!cacheMainCamera) {
            engine::Camera* c = engine::Camera::main();
            if (!c) Debug::LogError(std::string(MainCameraError));
            return c;
        }
        engine::Camera* c = cachedCamera_;
        if (c && !(c->enabled() && c->gameObject()->activeSelf() && c->gameObject()->activeInHierarchy())) c = nullptr;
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

void RuntimeLodGroup::LodDistanceSwitcher() {
    FetchAhead();
    float d = 0.f;
    if (LodSettings::Enabled && !frozen_) {
        engine::Camera* camera = engine::Application::isPlaying() ? PickCamera() : nullptr;
        if (camera) {
            rawDistance_ = engine::Vector3::Distance(MeasuredPosition(), camera->transform()->position());
            scaledDistance_ = LodSettings::DistanceMultiplier * rawDistance_;
        } else {
            rawDistance_ = 0.f;
            scaledDistance_ = 0.f;
        }
        d = scaledDistance_;
    }
    UpdateLevel(d);
}

engine::Vector3 RuntimeLodGroup::MeasuredPosition() {
    engine::Transform* root = lodRoot_;
    const uint64_t version = engine::Transform::poseVersion();
    if (version == measuredPoseVersion_ && (root ? root == measuredFrom_ : measuredOwn_)) return measuredPosition_;
    measuredPoseVersion_ = version;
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

void RuntimeLodGroup::UpdateLevel(float distance) {
    if (entries_.empty() || distance == lastDistance_) return;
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
