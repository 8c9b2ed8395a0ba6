/*
 * Matches level-set prefabs to scene objects by name, and separately reads the sets on the prefab
 * templates without spawning anything.
 */
#include "minigames/tracing/NamedObjectFinder.h"

#include <algorithm>

#include "minigames/tracing/LevelSet.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

namespace lh {

void NamedObjectFinder::SpawnMissing() {
    for (size_t i = 0; i < Prefabs.size(); ++i) {
        const std::shared_ptr<engine::Prefab>& prefab = Prefabs[i];
        if (!prefab) {
            engine::Debug::LogWarning(engine::StringUtil::Format(MissingPrefabWarning, static_cast<int>(i), name()));
            continue;
        }
        // Instances take the prefab's name below, so a later run, or a second prefab of the same
        // name in the list, finds the object and spawns no duplicate.
        if (engine::GameObject::Find(prefab->name())) continue;
        if (engine::GameObject* instance =
                engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity()))
            instance->setName(prefab->name());
    }
}

std::vector<LevelSet*> NamedObjectFinder::GetLevelSets(const std::vector<std::string>& excluded) const {
    std::vector<LevelSet*> sets;
    for (const auto& prefab : Prefabs) {
        engine::GameObject* asset = prefab ? prefab->Template() : nullptr;
        auto* set = asset ? asset->GetComponent<LevelSet>() : nullptr;
        if (!set || std::find(excluded.begin(), excluded.end(), asset->name()) != excluded.end()) continue;
        // This pointer leads into the prefab's template, not to a scene instance: the caller does
        // not own it, and changes made through it change the asset.
        sets.push_back(set);
    }
    return sets;
}

} // namespace lh
