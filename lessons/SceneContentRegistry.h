// What the guide line knows of the hub: how scenes connect, the areas of each scene, and the
// lesson-relevant objects of the scene now shown, collected once per arrival.
#pragma once

#include "hub/interactables/InteractableObject.h"
#include "lessons/AreaPortal.h"
#include "lessons/LocatedObject.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class SpawnPoint;

class SceneContentRegistry {
public:
    static constexpr std::string_view SceneName0 = "Town Square";
    static constexpr std::string_view SceneName2 = "Harbour";
    static constexpr std::string_view SceneName4 = "Castle";
    static constexpr std::string_view SceneName5 = "Market";
    static constexpr std::string_view SceneName7 = "School";
    static constexpr std::string_view SceneName11 = "Museum";
    static constexpr std::string_view SceneName12 = "Garden";
    static constexpr std::string_view SceneName13 = "Library";
    static constexpr std::string_view SceneName14 = "Workshop";
    static constexpr std::string_view SceneName15 = "Observatory";
    static constexpr std::string_view SceneName16 = "Lighthouse";

    // Keyed and filled with SceneId values; every connection is stored in both directions.
    static inline std::map<int32_t, std::vector<int32_t>> SceneLinks;
    // SceneId value to its AreaId values; a scene without declared areas has area 0 alone.
    static inline std::map<int32_t, std::vector<int32_t>> SceneAreas;
    static inline std::vector<engine::Ref<LocatedObject>> TargetObjects;
    static inline std::vector<engine::Ref<InteractableObject>> Interactables;
    static inline std::vector<engine::Ref<LocatedObject>> ObjectAnchors;
    static inline std::vector<engine::Ref<AreaPortal>> AreaPortals;
    static inline std::vector<engine::Ref<SpawnPoint>> SpawnPoints;
    // The five lists belong to the scene now shown.
    static inline bool IsReady = false;

    // Builds the graphs and follows scene travel: stale from the start of a load, collected on
    // arrival. Calling it again does not subscribe twice.
    static void Initialize();
    static void BuildGraphs();
    // Empties the five lists, then collects them from the active scene's roots (inactive objects
    // included), root by root.
    static void RefreshSceneCache();
    static void ClearCache();
    static std::string GetSceneDisplayName(int32_t scene);
    // The hub's name for the same label.
    static std::string GetSceneTitle(int32_t scene) { return GetSceneDisplayName(scene); }

    // Everything back to an uninitialised registry (tests, app restart).
    static void Reset();
    static inline engine::ResetWithRuntime runtimeReset_{Reset};

private:
    static void OnSceneLoadStarted(int scene);
    static void OnSceneArrived();
    static void EmptyLists();
};

} // namespace lh
