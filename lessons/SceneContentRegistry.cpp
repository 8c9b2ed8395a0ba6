/*
 * Keeps static knowledge of the hub: graphs of scene links and areas, and handles to the objects
 * of the active scene. Initialize builds the graphs once and subscribes to scene travel. The start
 * of a load only lowers IsReady, and the arrival refills the lists and raises it again. Between
 * those two events the lists still hold the previous scene's handles, so IsReady decides whether
 * they are current.
 */
#include "lessons/SceneContentRegistry.h"

#include "core/SceneTransitionHub.h"
#include "hub/interactables/SpawnPoint.h"
#include "lessons/AreaId.h"
#include "lessons/SceneId.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <array>
#include <utility>

namespace lh {

namespace {

// T is the type searched for and Stored the type kept, deduced from the list. They may differ:
// TargetedSceneObject components go into a list of LocatedObject handles.
template <class T, class Stored> void Collect(engine::GameObject* root, std::vector<engine::Ref<Stored>>& into) {
    for (T* component : root->GetComponentsInChildren<T>(true)) into.emplace_back(static_cast<Stored*>(component));
}

} // namespace

void SceneContentRegistry::Initialize() {
    BuildGraphs();
    // Both delegates wrap static functions, so the removal below relies on a newly made delegate
    // matching the one added by an earlier call.
    const engine::Action<int> started(&SceneContentRegistry::OnSceneLoadStarted);
    const engine::Action<> arrived(&SceneContentRegistry::OnSceneArrived);
    // A second start-up (an app restart in one process) must not run the refresh twice per arrival.
    SceneTransitionHub::SceneLoadStarted.Remove(started);
    SceneTransitionHub::SceneArrived.Remove(arrived);
    SceneTransitionHub::SceneLoadStarted.Add(started);
    SceneTransitionHub::SceneArrived.Add(arrived);
}

void SceneContentRegistry::BuildGraphs() {
    SceneLinks.clear();
    SceneAreas.clear();
    for (int32_t scene = 0; scene < SceneIds::Count; ++scene) {
        // Indexing a map inserts an empty list for a missing key. This gives a scene without links
        // an entry too, and lets the last loop find scenes without areas.
        SceneLinks[scene];
        SceneAreas[scene];
    }
    // The link {HubIsland, 2} puts 2 in the list of scene 1 and 1 in the list of scene 2. A link
    // declared on both of its ends would therefore be stored twice.
    for (const SceneLinkAttribute& link : SceneIds::Links) {
        const auto member = static_cast<int32_t>(link.Member);
        SceneLinks[member].push_back(link.To);
        SceneLinks[link.To].push_back(member);
    }
    for (const AreaSceneAttribute& area : AreaIds::Scenes) {
        SceneAreas[area.Scene].push_back(static_cast<int32_t>(area.Member));
    }
    // Runs after the declared areas are in; earlier, every list would still be empty and the
    // default would be added to all scenes.
    for (auto& [scene, areas] : SceneAreas) {
        if (areas.empty()) areas.push_back(static_cast<int32_t>(AreaId::Default));
    }
}

void SceneContentRegistry::EmptyLists() {
    TargetObjects.clear();
    Interactables.clear();
    ObjectAnchors.clear();
    AreaPortals.clear();
    SpawnPoints.clear();
}

void SceneContentRegistry::RefreshSceneCache() {
    // Without this, every arrival would append the new scene's objects to dead handles of the old.
    EmptyLists();
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root) continue;
        Collect<TargetedSceneObject>(root, TargetObjects);
        Collect<InteractableObject>(root, Interactables);
        Collect<ObjectAnchor>(root, ObjectAnchors);
        Collect<AreaPortal>(root, AreaPortals);
        Collect<SpawnPoint>(root, SpawnPoints);
    }
    IsReady = true;
}

// Only the flag changes here; the old handles stay in the lists until the next refresh or Reset.
void SceneContentRegistry::ClearCache() { IsReady = false; }

void SceneContentRegistry::OnSceneLoadStarted(int) { ClearCache(); }

void SceneContentRegistry::OnSceneArrived() { RefreshSceneCache(); }

std::string SceneContentRegistry::GetSceneDisplayName(int32_t scene) {
    static constexpr std::array<std::pair<int32_t, std::string_view>, 11> Fixed{{
        {0, SceneName0},
        {2, SceneName2},
        {4, SceneName4},
        {5, SceneName5},
        {7, SceneName7},
        {11, SceneName11},
        {12, SceneName12},
        {13, SceneName13},
        {14, SceneName14},
        {15, SceneName15},
        {16, SceneName16},
    }};
    // The fixed titles go first: 2 gives "Harbour". Scene 1 has no title and falls through to
    // "HubIsland", and 17 is outside the names and gives "17".
    for (const auto& [value, text] : Fixed) {
        if (value == scene) return std::string(text);
    }
    // As the enumeration prints itself: its member's name, or the bare number when none has it.
    if (auto name = SceneIds::NameOf(scene)) return std::string(*name);
    return std::to_string(scene);
}

void SceneContentRegistry::Reset() {
    SceneTransitionHub::SceneLoadStarted.Remove(engine::Action<int>(&SceneContentRegistry::OnSceneLoadStarted));
    SceneTransitionHub::SceneArrived.Remove(engine::Action<>(&SceneContentRegistry::OnSceneArrived));
    SceneLinks.clear();
    SceneAreas.clear();
    EmptyLists();
    IsReady = false;
}

} // namespace lh
