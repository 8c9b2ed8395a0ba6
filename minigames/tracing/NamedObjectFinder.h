// Makes sure each of the scene's level-set prefabs has an object in the scene, and hands the level
// builder the sets of the prefab assets as its palette.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"

namespace lh {

class LevelSet;

class NamedObjectFinder : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPrefabWarning = "NamedObjectFinder: prefab {0} of {1} is missing.";

    std::vector<std::shared_ptr<engine::Prefab>> Prefabs;

    void Awake() override { SpawnMissing(); }
    // Every prefab without an object of its name in the scene gets one, named as the prefab.
    void SpawnMissing();
    // The sets of the prefab assets in prefab order, without prefabs lacking a set and without sets
    // whose object name is in `excluded`.
    std::vector<LevelSet*> GetLevelSets(const std::vector<std::string>& excluded) const;
};

} // namespace lh
