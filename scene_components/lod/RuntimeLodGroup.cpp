// RuntimeLodGroup: the settings check, generation, removal and baking of the levels.
#include "scene_components/lod/RuntimeLodGroup.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"
#include "platform/object/Resources.h"
#include "platform/render/LODGroup.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GC.h"
#include "scene_components/lod/LodRendererLink.h"
#include "scene_components/lod/LodSettings.h"

namespace lh {
namespace {

using engine::Debug;

std::string Say(std::string_view prefix, const std::string& name, std::string_view suffix) {
    std::string s(prefix);
    s += name;
    s += suffix;
    return s;
}

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == go; });
}

// The preset's share of the requested quality and its aggressiveness.
struct Preset {
    float factor;
    double aggressiveness;
};
// Higher presets from 0 to 4 keep less of the mesh and simplify harder. Any other value asks for
// almost nothing: quality 50 becomes 0.5 * 0.00001 = 0.000005.
Preset PresetOf(int preset) {
    switch (preset) {
    case 0: return {1.f, 7.0};
    case 1: return {0.8f, 8.5};
    case 2: return {0.6f, 10.0};
    case 3: return {0.4f, 12.0};
    case 4: return {0.2f, 14.0};
    default: return {0.00001f, 0.0};
    }
}

// Returns the mesh the renderer shows at this moment, so it is the full one only while no level
// has been switched in.
std::shared_ptr<engine::Mesh> FullMeshOf(const LodEntry& e) {
    if (e.skinnedRenderer) return e.skinnedRenderer->sharedMesh;
    if (e.meshFilter) return e.meshFilter->sharedMesh();
    return nullptr;
}

std::vector<std::shared_ptr<engine::Material>> SharedMaterialsOf(const LodEntry& e) {
    if (e.skinnedRenderer) return RuntimeLodGroup::CopyMaterials(e.skinnedRenderer->sharedMaterials());
    if (e.meshRenderer) return RuntimeLodGroup::CopyMaterials(e.meshRenderer->sharedMaterials());
    return {};
}

// Handles read null after destruction, so this turns false once the skinned renderer or the filter
// is gone. A static entry that lost only its MeshRenderer still counts as alive.
bool RendererAlive(const LodEntry& e) { return e.skinnedRenderer || e.meshFilter; }

LodEntry SkinnedEntry(engine::SkinnedMeshRenderer* r) {
    LodEntry e;
    e.gameObject = r->gameObject();
    e.skinnedRenderer = r;
    return e;
}

LodEntry StaticEntry(engine::MeshFilter* f) {
    LodEntry e;
    e.gameObject = f->gameObject();
    e.meshFilter = f;
    e.meshRenderer = f->GetComponent<engine::MeshRenderer>();
    return e;
}

} // namespace

// ---- settings --------------------------------------------------------------------------------

void RuntimeLodGroup::ValidateSettings(bool fixOrder) {
    // The per-level arrays hold nine entries: nothing else bounds the count.
    levelCount = std::clamp(levelCount, 0, LodMaxLevelCount);
    const float last = levelDistances[static_cast<size_t>(levelCount)];
    // Changes the setting itself: going back to preset 0 later does not switch smartLink on again.
    if (simplificationPreset != 0) smartLink = false;
    for (size_t i = 0; i < levelDistances.size(); ++i)
        levelDistances[i] = std::max(levelDistances[i], MinimumDistances[i]);
    // With the last distance at 300 and cullDistance at 270, cullDistance becomes 310; equal
    // values are moved apart too.
    if (last >= cullDistance) cullDistance = last + 10.f;
    if (!fixOrder) return;
    // Goes upward so that each level is compared with one already corrected: 100, 50, 60 becomes
    // 100, 50, 49. If one less would not stay above zero, the level takes the quality of the level
    // before it.
    for (int i = 1; i <= levelCount; ++i) {
        float& q = levelQualities[static_cast<size_t>(i)];
        const float before = levelQualities[static_cast<size_t>(i - 1)];
        if (q > before) {
            q = before - 1.f;
            if (!(q > 0.f)) q = before;
        }
    }
    // Goes downward from the last level, whose distance stands: 0, 50, 40 becomes 0, 39, 40. A
    // result that is not above zero is set to 1.
    for (int i = levelCount; i >= 1; --i) {
        float& d = levelDistances[static_cast<size_t>(i - 1)];
        const float after = levelDistances[static_cast<size_t>(i)];
        if (d >= after) {
            d = after - 1.f;
            if (!(d > 0.f)) d = 1.f;
        }
    }
}

// Builds one level and leaves storing it to the caller. The preset sets the aggressiveness and
// scales the quality: quality 50 under preset 1 asks for 50 / 100 * 0.8 = 0.4. Initialize,
// SimplifyMesh and ToMesh must run in this order, each working on what the one before left in the
// simplifier.
std::shared_ptr<engine::Mesh> RuntimeLodGroup::SimplifyMesh(const std::shared_ptr<engine::Mesh>& source, float quality,
                                                            bool copyBindPoses) const {
    const Preset preset = PresetOf(simplificationPreset);
    engine::QuadricMeshSimplifier simplifier;
    simplifier.options = LodSimplificationOptions(smartLink, preset.aggressiveness);
    simplifier.Initialize(source);
    simplifier.SimplifyMesh(quality / 100.f * preset.factor);
    auto mesh = simplifier.ToMesh();
    if (optimizeMesh) mesh->Optimize();
    if (copyBindPoses && keepBindPoses && source) mesh->setBindposes(source->bindposes());
    return mesh;
}

// Returning by value copies the list, while its pointers still share the same materials.
RuntimeLodGroup::MaterialList RuntimeLodGroup::CopyMaterials(const MaterialList& materials) { return materials; }

// Null clears the root. A transform outside this group's hierarchy is refused with an error, and
// the root set earlier stays; the last measure is dropped in that case too.
bool RuntimeLodGroup::SetLodRoot(engine::Transform* root) {
    // A new root may sit where a freed one was.
    hot_->measuredPoseVersion = ~uint64_t{0};
    measuredFrom_ = nullptr;
    if (!root) {
        lodRoot_ = nullptr;
        hot_->hasLodRoot = false;
        return true;
    }
    if (!root->IsChildOf(transform())) {
        Debug::LogError(std::string(ForeignRootError));
        return false;
    }
    lodRoot_ = root;
    hot_->hasLodRoot = true;
    return true;
}

// One pointer per entry in entry order, null where a link was destroyed, so positions still match
// the entries.
std::vector<LodRendererLink*> RuntimeLodGroup::GetLinks() const {
    std::vector<LodRendererLink*> out;
    out.reserve(entries_.size());
    for (const LodEntry& e : entries_) out.push_back(e.link);
    return out;
}

// ---- generation ------------------------------------------------------------------------------

void RuntimeLodGroup::GenerateLods() {
    // With levels in place a renderer may be showing a simplified mesh, and a new run would take
    // that for level 0.
    if (!entries_.empty()) {
        Debug::LogError(Say(AlreadyGeneratedPrefix, gameObject()->name(), AlreadyGeneratedSuffix));
        return;
    }
    // A second routine would add a second link to every renderer and simplify it twice.
    if (generating_) {
        Debug::LogError(Say(GeneratingPrefix, gameObject()->name(), GeneratingSuffix));
        return;
    }
    StartCoroutine(RuntimeLodBuilder());
}

// Lists renderers without changing them. In Children mode the search also visits this object, but
// it carries a RuntimeLodGroup and so is not eligible. The test looks at one object at a time:
// objects below a nested group that have no group of their own are still gathered.
std::vector<LodEntry> RuntimeLodGroup::Gather() const {
    std::vector<LodEntry> out;
    engine::GameObject* self = gameObject();
    if (gatherMode == LodGatherMode::Children) {
        auto eligible = [&](const engine::GameObject* go) {
            return !Contains(excludedObjects, go) && !go->GetComponent<RuntimeLodGroup>();
        };
        for (auto* r : self->GetComponentsInChildren<engine::SkinnedMeshRenderer>(includeInactive))
            if (eligible(r->gameObject()) && r->sharedMesh) out.push_back(SkinnedEntry(r));
        for (auto* f : self->GetComponentsInChildren<engine::MeshFilter>(includeInactive))
            if (eligible(f->gameObject()) && f->sharedMesh()) out.push_back(StaticEntry(f));
    } else if (gatherMode == LodGatherMode::Self) {
        // Only with a mesh: the simplifier needs a source.
        if (auto* r = self->GetComponent<engine::SkinnedMeshRenderer>(); r && r->sharedMesh)
            out.push_back(SkinnedEntry(r));
        // Not an alternative to the skinned case: an object with both components yields two
        // entries.
        if (auto* f = self->GetComponent<engine::MeshFilter>(); f && f->sharedMesh()) out.push_back(StaticEntry(f));
    }
    return out;
}

// Ends a generation however its routine ends: finished, or stopped with its host.
struct RuntimeLodGroup::GenerationScope {
    // A handle, because the group can be destroyed before the routine's frame is; it then reads
    // null.
    engine::Ref<RuntimeLodGroup> group;
    // Points at the routine's local list. That list is declared before the scope, so it is still
    // there when the destructor runs.
    std::vector<LodEntry>* pending;
    bool completed = false;
    ~GenerationScope() {
        if (RuntimeLodGroup* g = group) g->generating_ = false;
        if (completed) return;
        // Stopped half-way: the links made so far would point at entries that never come.
        for (LodEntry& e : *pending)
            if (e.link) engine::Object::Destroy(e.link.get());
    }
};

// Builds everything in a local list and hands it to entries_ only at the end, so the rest of the
// group does not see half-made levels. Each renderer first gets its level 0 and its link, then its
// simplified levels; renderers destroyed during the waits are dropped before the hand-over.
engine::Coroutine RuntimeLodGroup::RuntimeLodBuilder() {
    ValidateSettings(true);
    std::vector<LodEntry> pending = Gather();
    if (pending.empty()) {
        Debug::Log(Say(NothingToSimplifyPrefix, gameObject()->name(), NothingToSimplifySuffix));
        co_return;
    }
    // Raised only after the empty check: that early return comes before the scope that would lower
    // the flag.
    generating_ = true;
    GenerationScope scope{this, &pending};
    const bool playing = engine::Application::isPlaying();

    for (size_t n = 0; n < pending.size(); ++n) {
        {
            LodEntry& e = pending[n];
            e.levelMeshes[0] = FullMeshOf(e);
            e.perLevelMaterials = perLevelMaterials;
            e.materialSets[0].materials = SharedMaterialsOf(e);
            auto* link = e.gameObject->AddComponent<LodRendererLink>();
            link->group = this;
            // A provisional index: it holds only if no earlier entry is dropped below.
            link->entryIndex = static_cast<int>(n);
            e.link = link;
        }
        for (int i = 1; i <= levelCount; ++i) {
            // In play mode two waits come before each simplification, so the work is spread over
            // frames: 10 renderers with 4 levels take 80 waits. Outside play mode the loop runs
            // straight through.
            if (playing) {
                co_await engine::WaitForEndOfFrame{};
                co_await engine::WaitForEndOfFrame{};
            }
            // Fetched again after the waits, as the renderer may have gone during them.
            LodEntry& e = pending[n];
            if (!RendererAlive(e)) break; // destroyed meanwhile: dropped below
            // Every level from the full mesh, never from the level before.
            const size_t slot = static_cast<size_t>(i);
            e.levelMeshes[slot] = SimplifyMesh(e.levelMeshes[0], levelQualities[slot], true);
            e.materialSets[slot].materials = SharedMaterialsOf(e);
        }
    }

    // Closes the gaps left by destroyed renderers and renumbers the links: if the second of three
    // is gone, the third link's index goes from 2 to 1. The index is taken before push_back, when
    // done.size() is the place the entry is about to fill.
    std::vector<LodEntry> done;
    done.reserve(pending.size());
    for (LodEntry& e : pending) {
        if (!RendererAlive(e)) {
            if (e.link) engine::Object::Destroy(e.link.get());
            continue;
        }
        if (e.link) e.link->entryIndex = static_cast<int>(done.size());
        done.push_back(std::move(e));
    }
    pending.clear();
    // From here the links belong to finished entries, so the scope must no longer destroy them.
    scope.completed = true;
    // Lowered here and not left to the scope, which acts only at the routine's end: a listener of
    // onGenerated that removed the levels and generated again would otherwise be refused.
    generating_ = false;
    entries_ = std::move(done);
    EntriesChanged();
    if (playing) onGenerated.Invoke();
    Debug::Log(Say(GeneratedPrefix, gameObject()->name(), GeneratedSuffix));
    if (!playing) co_await engine::NextFrame{};
}

// ---- removal and baking ----------------------------------------------------------------------

void RuntimeLodGroup::RemoveLods(bool collectGarbage, bool unloadUnusedAssets) {
    if (entries_.empty()) {
        Debug::LogWarning(Say(NothingToRemovePrefix, gameObject()->name(), NothingToRemoveSuffix));
        return;
    }
    RemoveLevels(collectGarbage, unloadUnusedAssets);
}

// Shared by RemoveLods and baking. Baking comes here without the empty check, so onRemoved is
// raised in play mode even when there were no entries.
void RuntimeLodGroup::RemoveLevels(bool collectGarbage, bool unloadUnusedAssets) {
    // Read before the loop, as the entries and the current level are reset further down.
    const bool culled = IsCulled();
    for (LodEntry& e : entries_) {
        // A renderer culled by force-off would otherwise stay off for good.
        if (culled) RestoreEntry(e);
        if (e.skinnedRenderer) {
            // The full mesh goes back before the entries are cleared, since the entry may hold the
            // last reference to it.
            e.skinnedRenderer->sharedMesh = e.levelMeshes[0];
            // Tests the flag recorded at generation and not the group's setting, which may have
            // changed since. Without per-level materials the renderer keeps those it has now.
            if (e.perLevelMaterials) e.skinnedRenderer->setSharedMaterials(e.materialSets[0].materials);
        }
        if (e.meshFilter) {
            e.meshFilter->setSharedMesh(e.levelMeshes[0]);
            if (e.perLevelMaterials && e.meshRenderer) e.meshRenderer->setSharedMaterials(e.materialSets[0].materials);
        }
        if (e.link) engine::Object::Destroy(e.link.get());
    }
    entries_.clear();
    EntriesChanged();
    // Both clean-ups follow clear(), because until then the entries still hold the level meshes.
    if (collectGarbage) engine::GC::Collect();
    if (unloadUnusedAssets) engine::Resources::UnloadUnusedAssets();
    hot_->lastDistance = -1.f;
    currentLevel_ = -1;
    // Raised after the state is reset, so a listener finds the group empty and may start a new
    // generation at once.
    if (engine::Application::isPlaying()) onRemoved.Invoke();
    Debug::Log(Say(RemovedPrefix, gameObject()->name(), RemovedSuffix));
}

// Turns the levels into engine LODGroup components: each source renderer serves as the first LOD,
// and every further level becomes a child object with its own renderer. Then the runtime levels
// are removed and this component destroys itself, so the step cannot be repeated on it.
void RuntimeLodGroup::LodGroupAssembler() {
    for (LodEntry& e : entries_) {
        // Null for a destroyed renderer and for a static entry that has a filter but no
        // MeshRenderer.
        engine::Renderer* source = e.skinnedRenderer ? static_cast<engine::Renderer*>(e.skinnedRenderer.get())
                                                     : (e.meshFilter ? e.meshRenderer.get() : nullptr);
        if (!source) continue; // nothing left to show
        auto* lodGroup = source->gameObject()->AddComponent<engine::LODGroup>();
        lodGroup->fadeMode = engine::LODFadeMode::CrossFade;
        lodGroup->animateCrossFading = true;
        std::vector<engine::LOD> lods;
        lods.push_back({.screenRelativeTransitionHeight = 0.7f, .renderers = {source}});
        for (int i = 1; i <= levelCount; ++i) {
            const size_t slot = static_cast<size_t>(i);
            std::string name(BakedLevelPrefix);
            name += std::to_string(i);
            name += BakedLevelSuffix;
            auto* child = engine::GameObject::Create(name);
            child->transform()->SetParent(source->transform(), true);
            // The local values are reset after SetParent, which was told to keep the world pose
            // and so adjusts them; the child then sits exactly on its source.
            child->transform()->setLocalPosition(engine::Vector3::zero());
            child->transform()->setLocalEulerAngles(engine::Vector3::zero());
            child->transform()->setLocalScale(engine::Vector3::one());
            engine::Renderer* level = nullptr;
            if (auto* skinned = e.skinnedRenderer.get()) {
                auto* r = child->AddComponent<engine::SkinnedMeshRenderer>();
                r->sharedMesh = e.levelMeshes[slot];
                // The child uses the source's own bones, so all baked levels follow one skeleton.
                r->bones = skinned->bones;
                r->rootBone = skinned->rootBone;
                r->updateWhenOffscreen = skinned->updateWhenOffscreen;
                r->receiveShadows = skinned->receiveShadows;
                r->shadowCastingMode = skinned->shadowCastingMode;
                r->skinnedMotionVectors = skinned->skinnedMotionVectors;
                r->allowOcclusionWhenDynamic = skinned->allowOcclusionWhenDynamic;
                r->setSharedMaterials(e.materialSets[slot].materials);
                level = r;
            } else {
                child->AddComponent<engine::MeshFilter>()->setSharedMesh(e.levelMeshes[slot]);
                auto* r = child->AddComponent<engine::MeshRenderer>();
                r->setSharedMaterials(e.materialSets[slot].materials);
                r->shadowCastingMode = source->shadowCastingMode;
                r->receiveShadows = source->receiveShadows;
                r->motionVectorGenerationMode = source->motionVectorGenerationMode;
                r->allowOcclusionWhenDynamic = source->allowOcclusionWhenDynamic;
                level = r;
            }
            // Heights fall evenly from 0.3, and the factor 0.97 keeps the last above zero: three
            // levels give 0.203, 0.106 and 0.009. The division never meets zero, since the loop
            // body runs only with levelCount at 1 or more.
            const float height = 0.3f - (0.3f / static_cast<float>(levelCount)) * 0.97f * static_cast<float>(i);
            lods.push_back({.screenRelativeTransitionHeight = height, .renderers = {level}});
        }
        lodGroup->SetLODs(std::move(lods));
        lodGroup->RecalculateBounds();
    }
    // Comes after the loop because it clears the entries the loop reads; it also puts the full
    // mesh back on each source.
    RemoveLevels(true, true);
    // Built before the destruction, since DestroyImmediate ends this object at once and only
    // locals may be used after it.
    const std::string baked = Say(BakedPrefix, gameObject()->name(), BakedSuffix);
    if (engine::Application::isPlaying()) engine::Object::Destroy(this);
    else engine::Object::DestroyImmediate(this);
    Debug::Log(baked);
}

} // namespace lh
