// The tracing puzzle's level select screen: pages of level buttons for the current set, each with a
// live miniature of its level in the learner's saved colours, its lock and its stars, a dot per
// page, and the pager opened on the page of the next level to play.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Sprite.h"

namespace lh {

class LevelSlot;
class TraceShape;

class LevelSelectScreen : public engine::MonoBehaviour {
public:
    // Children of a level button, found by name; the miniature's holder shares the figures'
    // picture child name.
    static constexpr std::string_view PreviewHolderName = TraceGroup::PictureChildName;
    static constexpr std::string_view StarGroupName = "Stars";
    static constexpr std::string_view LockIconName = "LockIcon";
    static constexpr std::string_view LockOverlayName = "LockOverlay";
    // The part of a figure's picture that a miniature leaves out.
    static constexpr std::string_view HiddenInPreviewName = "HiddenInPreview";
    // "<prefix><index>": the level slot reads the index back from the name.
    static constexpr std::string_view ButtonNamePrefix = "Level-";
    static constexpr std::string_view NoSetError = "LevelSelectScreen: no level set is selected; no levels are shown.";
    static constexpr std::string_view MissingLevelWarning =
        "LevelSelectScreen: a level without a level object is left out of set ";
    static constexpr std::string_view NoPathError = "LevelSelectScreen: a shape has no path, its colour is not shown: ";
    static constexpr std::string_view NoPathSeparator = " in ";
    static constexpr std::string_view BadShapeNameWarning =
        "LevelSelectScreen: \"{0}\" is not named label-number-number; its colour is not shown.";
    static constexpr std::string_view NoLineWarning =
        "LevelSelectScreen: the shape \"{0}\" has no line to show its colour in.";
    static constexpr std::string_view BadPageSizeError =
        "LevelSelectScreen: levelsPerPage is {0}; one level a page is used.";
    static constexpr std::string_view EmptySetLog = "LevelSelectScreen: the level set has no levels.";
    static constexpr std::string_view BuiltLog = "LevelSelectScreen: the level buttons are ready.";

    // The first that woke; later ones live on unregistered.
    static inline engine::Ref<LevelSelectScreen> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    bool createDots = true;
    bool updateLastLevelIndex = true;
    engine::Ref<engine::Component> pageContainer;
    engine::Ref<engine::Component> dotContainer;
    engine::Ref<engine::Transform> follower;
    std::shared_ptr<engine::Sprite> fullStar;
    std::shared_ptr<engine::Sprite> emptyStar;
    std::shared_ptr<engine::Prefab> levelButtonPrefab;
    std::shared_ptr<engine::Prefab> pagePrefab;
    std::shared_ptr<engine::Prefab> dotPrefab;
    engine::Ref<engine::Transform> lastStarGroup;
    engine::Ref<engine::GameObject> loadingIndicator;
    int levelsPerPage = 12;
    int columns = 3;
    bool keepPageLayout = true;
    engine::Ref<engine::Transform> anchor;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Waits a frame, then builds every page, button and dot within one frame and starts the pager.
    engine::Coroutine BuildGrid();
    // Lock, start page and stars of one button; nothing for no slot.
    void SetUpLevelButton(const LevelEntry& entry, LevelSlot* slot, int index, int pageIndex);
    void SetStartPage(int page);
    void SetLastLevelIndex(int value);

private:
    // Shows the learner's saved colours on the figures of one miniature; `line` mode shapes are
    // collected to be redrawn once the grid is shown.
    void ShowSavedColours(engine::GameObject* miniature, int level, const LevelSet& set,
                          std::vector<engine::Ref<TraceShape>>& redraw);
};

} // namespace lh
