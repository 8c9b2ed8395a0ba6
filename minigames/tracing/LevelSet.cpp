/*
 * Ties a set's level list to stored progress and to the level prefabs. On waking, a set registers
 * itself, drops dead entries, then numbers the rest and uses that number to read their lock and
 * stars from ProgressStore. The number also goes to the TraceGroup on the level's template, and a
 * setup on the prefab carries it to instances. Lookups go from CurrentSetName to a set, then from
 * CurrentIndex to an entry, and either step can give null.
 */
#include "minigames/tracing/LevelSet.h"

#include <algorithm>
#include <set>

#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

namespace lh {

void LevelEntry::ResetProgress() {
    Locked = Index != 0;
    Stars = 0;
}

LevelSet* LevelSet::get_Current() {
    auto it = Sets.find(CurrentSetName);
    return it == Sets.end() ? nullptr : it->second.get();
}

LevelEntry* LevelSet::get_CurrentLevel() {
    const int index = LevelEntry::CurrentIndex;
    if (index < 0 || index >= static_cast<int>(Levels.size())) {
        engine::Debug::LogWarning(
            engine::StringUtil::Format(MissingLevelWarning, index, static_cast<int>(Levels.size()), name()));
        return nullptr;
    }
    return &Levels[static_cast<size_t>(index)];
}

// Counts outside 1 to 3 add nothing: entries with 3, 0, 5 and 2 stars total 5.
int LevelSet::get_TotalStars() const {
    int total = 0;
    for (const LevelEntry& entry : Levels)
        if (entry.Stars >= 1 && entry.Stars <= 3) total += entry.Stars;
    return total;
}

void LevelSet::RemoveMissingLevels() {
    std::erase_if(Levels, [](const LevelEntry& entry) { return !engine::IsAlive(entry.LevelObject.get()); });
}

void LevelSet::LoadDrawMode() { DrawMode = DrawModeFromOption(ProgressStore::GetDrawOption()); }

void LevelSet::CopyLevelIndexOnInstances(const std::shared_ptr<engine::Prefab>& prefab) {
    // outlives resets: the setups recorded here stay on their prefabs, which outlive the runtime too
    static std::set<std::weak_ptr<engine::Prefab>, std::owner_less<>> hooked;
    // The set compares by ownership, so a prefab met again, by another set or a later wake, does
    // not get a second setup.
    if (!hooked.insert(prefab).second) return;
    // The setup is stored on the prefab itself, so capturing a shared_ptr would make the prefab
    // keep itself alive.
    std::weak_ptr<engine::Prefab> weak = prefab;
    prefab->AddSetup([weak](engine::GameObject& root) {
        auto owner = weak.lock();
        if (!owner) return;
        engine::GameObject* source = owner->Template();
        auto* from = source ? source->GetComponent<TraceGroup>() : nullptr;
        auto* to = root.GetComponent<TraceGroup>();
        if (from && to) to->LevelIndex = from->LevelIndex;
    });
}

void LevelSet::Awake() {
    Sets[name()] = this;
    // Must come before the numbering: the loop dereferences LevelObject unchecked, and the indexes
    // must have no gaps. If the second of three entries is dropped, the third gets index 1 and
    // reads its progress under 1.
    RemoveMissingLevels();
    for (size_t i = 0; i < Levels.size(); ++i) {
        LevelEntry& entry = Levels[i];
        const int index = static_cast<int>(i);
        entry.Index = index;
        entry.Locked = ProgressStore::IsLocked(index, *this);
        entry.Stars = ProgressStore::GetStars(index, *this);
        // The first level is open whatever the store says, so a set always has a level to start
        // with.
        if (index == 0) entry.Locked = false;
        engine::GameObject* level = entry.LevelObject->Template();
        if (auto* group = level ? level->GetComponent<TraceGroup>() : nullptr) {
            group->LevelIndex = index;
            CopyLevelIndexOnInstances(entry.LevelObject);
        }
    }
    LastLevelIndex = 0;
}

void LevelSet::Start() { LoadDrawMode(); }

void LevelSet::OnDestroy() { Sets.erase(name()); }

} // namespace lh
