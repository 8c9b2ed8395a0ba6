// One stroke of a traceable figure: its path, the markers at the path's two ends, the fill image
// that grows while it is traced and, in the free-line draw mode, the drawn line.
#pragma once

#include <string_view>

#include "minigames/tracing/DrawnLine.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Image.h"

namespace lh {

class TraceGroup;
class TracePath;

class TraceShape : public engine::MonoBehaviour {
public:
    static constexpr std::string_view FillTag = "ShapeFill";
    // The stand-alone puzzle's scene, where the markers follow the path's ends.
    static constexpr std::string_view PuzzleSceneName = "PathGame";
    static constexpr std::string_view MarkerHighlightParameter = "Highlighted";
    static constexpr float FreeLineDepth = -500.f;
    static constexpr float MarkerFollowSpeed = 6.f;
    static constexpr float FillStep = 0.02f;
    static constexpr float FillUpWait = 0.001f;
    static constexpr float FillDownWait = 0.005f;
    static constexpr float DimmedMarkerAlpha = 0.3f;
    static constexpr std::string_view BadNameWarning =
        "TraceShape: \"{0}\" is not named label-number-number; its colour key numbers are -1.";
    static constexpr std::string_view NoLinePrefabWarning =
        "TraceShape: the level set \"{0}\" has no line prefab; free-line shapes complete by their end alone.";

    engine::Ref<DrawnLineAnimator> LineAnimator;
    bool Done = false;
    int Kind = 0; // 0 radial, 1 linear, 2 instant
    float RequiredFill = 0.85f;
    // Placed on the first and the last waypoint by the path (set in the prefab).
    engine::Ref<engine::Transform> StartMarker;
    engine::Ref<engine::Transform> EndMarker;
    engine::Ref<TraceGroup> Group;
    engine::Ref<TracePath> Path;
    engine::Ref<engine::Image> FillImage;
    int NextWaypoint = 0;
    engine::Ref<DrawnLine> Line;
    int NameNumberA = -1;
    int NameNumberB = -1;

    void Awake() override;
    void Start() override;

    // The two numbers of a "label-number-number" name; false (a and b untouched) for any other name.
    static bool ParseNameNumbers(std::string_view name, int& a, int& b);

    // In the free-line mode: the fill image off and a line from the current set's line prefab.
    void SetUpFreeLine();
    void UpdateLineWidth();
    // The line through the path's waypoints, at once or grown by the line animator (then `completed`
    // comes at its end).
    void DrawPathLine(bool animated, const engine::UnityEvent<>* completed);
    // Back to untraced: line cleared, first waypoint shown, markers on, fill drained. Play mode only.
    void ResetShape();
    void HideNextWaypoint();
    void ShowNextWaypoint();
    // The end marker stays off for an instant shape.
    void SetMarkersActive(bool on);
    void HideMarkers() { SetMarkersActive(false); }
    void Highlight(bool on);
    void StartFillIfIncomplete();

    // One fill step per frame (their waits end on the next frame).
    engine::Coroutine FillUp();
    engine::Coroutine FillDown();
    // Waits a frame, then per marker until its Animator is initialised (a marker without one is
    // coloured at once).
    engine::Coroutine HighlightRoutine(bool on);

private:
    void ReadNameNumbers();

    // One warning per run for a set without a line prefab.
    static inline bool linePrefabWarned_ = false;
    static inline engine::ResetWithRuntime linePrefabWarnedReset_{linePrefabWarned_};
};

} // namespace lh
