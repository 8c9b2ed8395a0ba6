// The stand-alone tracing puzzle's controller: it loads the current level of the tracing set (or
// the board of a typed text), follows the pointer over the shapes by the shared tracing rules,
// demonstrates the next shape, hands each finished figure to the next, and wins, restarts and
// stores the level.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "minigames/tracing/PathGameVariantController.h"
#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TraceRules.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh {

class LevelBuilder;
class PathFollower;
class StarRevealPanel;

class PathGameController : public engine::MonoBehaviour {
public:
    // The board's tags and the demonstration's name: the same roles as on the tracing board.
    static constexpr std::string_view WaypointTag = PathGameVariantController::WaypointTag;
    static constexpr std::string_view StartTag = PathGameVariantController::StartTag;
    static constexpr std::string_view DemoInvokeName = PathGameVariantController::DemoInvokeName;
    static constexpr std::string_view TitleTag = "LevelTitle";
    static constexpr std::string_view FollowerObjectName = "DemoHand";
    static constexpr std::string_view WinTrigger = "Win";
    static constexpr std::string_view CounterSeparator = " / ";
    static constexpr std::string_view TitlePrefix = "";
    static constexpr std::string_view TitleSeparator = ": ";
    static constexpr std::string_view TitleSuffix = "";
    static constexpr std::string_view SubtitlePrefix = "Trace the ";
    static constexpr std::string_view CustomSubtitlePrefix = "Trace ";
    static constexpr std::string_view SubtitleSeparator = " ";
    static constexpr std::string_view SubtitleSuffix = ".";
    static constexpr float MarkerReduction = 1.2f;
    static constexpr float LoadDemoDelay = 0.5f;
    static constexpr float ReleaseDemoDelay = 1.f;
    static constexpr float RestartDemoDelay = 2.f;
    static constexpr std::string_view NoSetError = "PathGameController: no level set is selected; no level is loaded.";
    static constexpr std::string_view MissingSetError =
        "PathGameController: there is no level set \"{0}\" with levels; no level is loaded.";
    static constexpr std::string_view IndexOutsideWarning =
        "PathGameController: level {0} is outside the {1} levels of set \"{2}\"; level 0 is loaded.";
    static constexpr std::string_view NoCustomPrefabError =
        "PathGameController: custom-text mode without a custom level prefab; no level is loaded.";
    static constexpr std::string_view NoGroupWarning =
        "PathGameController: the level has no figure to trace; the pointer is ignored.";
    static constexpr std::string_view InactiveResultPanelWarning =
        "PathGameController: the result panel is inactive when the level is won; its stars are not revealed.";
    static constexpr std::string_view NoStarTimerWarning =
        "PathGameController: no star timer in the scene; the level's stars are not stored.";
    static constexpr std::string_view WonMessage = "PathGameController: level won.";

    static inline engine::Ref<PathGameController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    bool inputEnabled = true;
    bool hideGroupPicturesOnWin = false;
    bool strictAngleGuard = true;
    // Built in custom-text mode from the typed text; it carries the LevelBuilder.
    std::shared_ptr<engine::Prefab> customLevelPrefab;
    engine::Ref<PathFollower> demoFollower; // found by FollowerObjectName at start when empty
    // Its first direct child with TitleTag holds the title Text.
    engine::Ref<engine::Component> titleHolder;
    std::array<engine::Ref<engine::Component>, 2> hiddenInCustomMode;
    engine::Ref<PenButton> selectedPen;
    engine::Ref<engine::Text> levelCounterText;
    engine::Ref<engine::Text> subtitleText;
    // The current shape with the pointer, offset, angle, angle offset, progress, fill sign and
    // angle limit of its stroke: the one trace state the shared rules work on.
    TraceState trace;
    engine::Ref<engine::Transform> levelParent;
    engine::Ref<TraceGroup> currentGroup;
    engine::Ref<engine::Component> pointerMarker;
    engine::Vector3 markerScale{1, 1, 1};
    engine::Vector3 reducedMarkerScale{1, 1, 1};
    engine::Ref<engine::Component> winObject;
    engine::Ref<engine::Component> timerDisplay;
    engine::Ref<StarRevealPanel> resultPanel;
    engine::Ref<engine::Image> levelPicture;
    engine::RaycastHit2D lastHit;
    engine::Ref<LevelBuilder> board; // none when the level is a single figure
    engine::Ref<engine::ParticleSystem> trailParticles;

    // The first live controller registers; the tracing set is chosen every time.
    void Awake() override;
    void Start() override { Initialize(); }
    void Update() override {
        if (inputEnabled) HandleInput();
    }

    // Input and tracing.
    void HandleInput();
    void SelectShape(const engine::RaycastHit2D& hit);
    void DragShape();
    void TraceRadial();
    void TraceLinear();
    void FillShapeAtOnce();
    void DrawFreeLine();
    void CheckShapeComplete();
    bool AreAllShapesDone() const { return TraceRules::AreAllShapesDone(currentGroup.get()); }
    void ClearCurrentShape();
    void ResetTraceState() { trace.Reset(); }
    void ResetAngleLimit() { trace.angleLimit = 90.f; }
    engine::Vector3 GetPointerWorldPosition(const engine::Camera* camera) const {
        return TraceRules::PointerWorldPosition(camera);
    }

    // Demonstration: every reschedule cancels the pending one first.
    void PrepareGroup(TraceGroup* group, float delay);
    void PlayShapeDemo();
    void RestartDemo();
    void StopFollowers();

    void ShowPointerMarker() { SetMarkerVisible(true); }
    void HidePointerMarker() { SetMarkerVisible(false); }
    void SetPointerMarkerPosition(const engine::Vector3& position);
    void SetMarkerNormalScale();
    void SetMarkerReducedScale();

    void EnableInput() { inputEnabled = true; }
    void DisableInput() { inputEnabled = false; }
    // Only while input is on: the clock stops counting and input goes off.
    void Pause();
    // The clock counts again only outside custom-text mode.
    void Resume();

    // Level flow.
    void Initialize();
    void LoadLevel();
    void NextLevel();
    void PreviousLevel();
    void PlayLevelClip();
    void OnGroupComplete();
    // The hint: the first pending shape of the current group is completed with the pen's colour.
    void SolveOneShape();
    void RestartLevel();
    // Stars, the next level's unlock and every shape's colour of the current level.
    void SaveProgress(const std::vector<engine::Ref<TraceGroup>>& groups);
    void RefreshPenSwatch();
    void EnterSessionMode();

private:
    TraceRules::Context RulesContext();
    void SetMarkerVisible(bool visible);
    void SetTrail(bool on);
    // The board's groups, or the current group alone.
    std::vector<engine::Ref<TraceGroup>> LevelGroups() const;
    // The level object placed under the level parent; null (logged) when there is nothing to place.
    engine::GameObject* PlaceLevel();
    void ShowTitles();
    void WinLevel(const std::vector<engine::Ref<TraceGroup>>& groups);
    engine::Color PenColour() const;
};

} // namespace lh
