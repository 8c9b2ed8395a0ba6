// The tracing puzzle's level lists: each set registers under its object's name, loads its levels'
// locks and stars when it wakes, and two run-wide statics pick the set and the level being played.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Sprite.h"

namespace lh {

class LevelEntry {
public:
    // The current level inside the current set; run-wide, and callers may leave it past a set's range.
    static inline int CurrentIndex = 0;
    static inline engine::ResetWithRuntime currentIndexReset_{CurrentIndex};

    // The level's object, read as its template (a TraceGroup there marks a traceable level).
    std::shared_ptr<engine::Prefab> LevelObject;
    std::shared_ptr<engine::Sprite> Icon;
    std::shared_ptr<engine::AudioClip> VoiceClip;
    int ParSeconds = 15;
    int Stars = 0;
    int Index = -1;
    bool Locked = true;

    // Locked again unless it is the first level, and no stars.
    void ResetProgress();
};

class LevelSet : public engine::MonoBehaviour {
public:
    // The set the puzzle scene plays, and the one custom-text mode and the card board select.
    static constexpr std::string_view TracingSetName = "TracingLevels";
    static constexpr std::string_view CustomTextSetName = "CustomTextLevels";
    static constexpr std::string_view DefaultTitle = "Levels";
    static constexpr std::string_view MissingLevelWarning =
        "LevelSet: level {0} is outside the {1} levels of set \"{2}\".";

    static inline std::unordered_map<std::string, engine::Ref<LevelSet>> Sets;
    static inline engine::ResetWithRuntime setsReset_{[] { Sets.clear(); }};
    static inline std::string CurrentSetName{TracingSetName};
    static inline engine::ResetWithRuntime currentSetNameReset_{CurrentSetName};

    std::vector<LevelEntry> Levels;
    // A DrawnLine prefab: the free line of every shape traced in this set's free-line mode.
    std::shared_ptr<engine::Prefab> LinePrefab;
    std::string Title{DefaultTitle};
    std::string SaveName{DefaultTitle};
    float ItemScale = 0.7f;
    float FreeLineWidth = 1.31f;
    float BoardLineWidth = 0.28f;
    int LastLevelIndex = 0;
    int DrawMode = 0; // 0 traces shapes by filling them, 1 as a free drawn line
    bool UnlockAll = false;
    bool StrictPath = true;

    // The set registered under CurrentSetName; null when there is none.
    static LevelSet* get_Current();
    // The entry at LevelEntry::CurrentIndex; null (with a warning) when the index is outside the list.
    LevelEntry* get_CurrentLevel();
    int get_TotalStars() const;
    void RemoveMissingLevels();
    // Stored option 0 (the toggle's free-line choice) selects mode 1; anything else, or nothing
    // stored, selects mode 0.
    void LoadDrawMode();
    // The mode a stored draw option stands for; the menu's toggle writes by the same rule.
    static int DrawModeFromOption(int option) { return option == 0 ? 1 : 0; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Instances of a level prefab take the LevelIndex its template holds.
    static void CopyLevelIndexOnInstances(const std::shared_ptr<engine::Prefab>& prefab);
};

} // namespace lh
