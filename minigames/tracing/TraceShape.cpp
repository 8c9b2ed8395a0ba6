/*
 * Runs one stroke of a tracing puzzle: it finds the stroke's parts, places the markers at its
 * ends, switches its waypoints on and off, and shows it as a growing fill image or as a line.
 * Awake gathers the path, group and fill image, and Start, which comes later, moves the markers
 * out to the shape's parent. NextWaypoint is the index the waypoint methods act on, and ResetShape
 * returns it to 0. Filling and highlighting run as coroutines that check their objects again after
 * a wait, since these may have been destroyed meanwhile.
 */
#include "minigames/tracing/TraceShape.h"

#include <charconv>
#include <string>
#include <vector>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "minigames/tracing/SmoothFollowZoom.h"
#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TracePath.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::Vector3;

namespace {

// Spaces are trimmed before the plus sign is dropped, so " +7 " gives 7 but "+ 7" fails, as
// from_chars skips no spaces. Requiring ptr to reach the end rejects "7a".
bool ParseInt(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool BoardHasBuilder() {
    // A missing controller counts as a board without a builder, so the puzzle scene then gets its
    // marker followers in Start.
    PathGameVariantController* board = PathGameVariantController::Instance.get();
    return board && board->levelBuilder;
}

void FollowWithMarker(engine::Transform* marker, engine::Transform* target) {
    if (!marker) return;
    auto* follower = marker->gameObject()->AddComponent<SmoothFollowZoom>();
    follower->followTarget = target;
    follower->targetMode = 0;
    follower->followSpeed = TraceShape::MarkerFollowSpeed;
}

} // namespace

void TraceShape::Awake() {
    LineAnimator = GetComponent<DrawnLineAnimator>();
    if (!LineAnimator) LineAnimator = gameObject()->AddComponent<DrawnLineAnimator>();
    ReadNameNumbers();
    // Group and FillImage must be found before SetUpFreeLine runs: it switches the fill image off
    // and, through UpdateLineWidth, may take the line's scale from the group.
    Group = GetComponentInParent<TraceGroup>();
    Path = GetComponentInChildren<TracePath>(true);
    if (engine::GameObject* fill = GameHelpers::FindChildWithTag(transform(), FillTag)) {
        FillImage = fill->GetComponent<engine::Image>();
        if (engine::Image* image = FillImage.get()) image->setFillAmount(0.f);
    }
    NextWaypoint = 0;
    SetUpFreeLine();
}

// "A-3-12" splits into "A", "3" and "12" and gives 3 and 12; parts after the third are ignored.
// Both numbers are parsed into locals first, so a bad second one cannot leave a changed on its
// own.
bool TraceShape::ParseNameNumbers(std::string_view name, int& a, int& b) {
    const std::vector<std::string> parts = engine::StringUtil::Split(name, '-');
    int first = 0;
    int second = 0;
    if (parts.size() < 3 || !ParseInt(parts[1], first) || !ParseInt(parts[2], second)) return false;
    a = first;
    b = second;
    return true;
}

void TraceShape::ReadNameNumbers() {
    if (ParseNameNumbers(name(), NameNumberA, NameNumberB)) return;
    NameNumberA = -1;
    NameNumberB = -1;
    engine::Debug::LogWarning(engine::StringUtil::Format(BadNameWarning, name()));
}

void TraceShape::SetUpFreeLine() {
    LevelSet* set = LevelSet::get_Current();
    if (!set || set->DrawMode != 1) return;
    // The fill goes off before the prefab check, so a set in this mode that has no line prefab
    // shows neither fill nor line.
    if (engine::Image* image = FillImage.get()) image->setEnabled(false);
    if (!set->LinePrefab) {
        if (!linePrefabWarned_) engine::Debug::LogWarning(engine::StringUtil::Format(NoLinePrefabWarning, set->name()));
        linePrefabWarned_ = true;
        return;
    }
    engine::GameObject* instance =
        engine::Instantiate(set->LinePrefab, Vector3::zero(), engine::Quaternion::identity());
    if (!instance) return;
    engine::Transform* t = instance->transform();
    t->SetParent(transform(), true);
    const Vector3 local = t->localPosition();
    // Reparenting kept the world position, so x and y are carried over as they came out in the
    // shape's space and the depth alone is replaced.
    t->setLocalPosition(Vector3(local.x, local.y, FreeLineDepth));
    t->setLocalScale(Vector3(1, 1, 1));
    Line = instance->GetComponent<DrawnLine>();
    UpdateLineWidth();
}

// The width is the length of a reference scale times a factor: scale (1, 1, 1) has length about
// 1.73, so a factor of 10 gives about 17.3. Under a LevelBuilder the reference is the builder's
// first group, which gives its shapes one common width. With no game session it is the group's
// picture, with FreeLineWidth; otherwise it is the shape's own group. Without a reference the line
// keeps the width it had.
void TraceShape::UpdateLineWidth() {
    DrawnLine* line = Line.get();
    LevelSet* set = LevelSet::get_Current();
    if (!line || !set) return;
    const engine::Transform* reference = nullptr;
    float factor = set->BoardLineWidth;
    if (LevelBuilder* builder = GetComponentInParent<LevelBuilder>()) {
        if (builder->Groups.empty()) return;
        TraceGroup* first = builder->Groups.front().get();
        reference = first ? first->transform() : nullptr;
    } else if (!PathGameSession::Instance) {
        TraceGroup* group = Group.get();
        reference = group ? group->Picture.get() : nullptr;
        factor = set->FreeLineWidth;
    } else {
        reference = Group ? Group->transform() : nullptr;
    }
    if (!reference) return;
    line->SetWidth(reference->localScale().magnitude() * factor);
}

void TraceShape::Start() {
    engine::Transform* start = StartMarker.get();
    engine::Transform* end = EndMarker.get();
    TracePath* path = Path.get();
    if (engine::SceneManager::GetActiveScene().name() == PuzzleSceneName && !BoardHasBuilder()) {
        for (engine::Transform* marker : {start, end})
            if (marker) marker->setPosition(Vector3::zero());
        FollowWithMarker(start, path ? path->get_FirstPoint() : nullptr);
        FollowWithMarker(end, path ? path->get_LastPoint() : nullptr);
        for (engine::Transform* marker : {start, end}) {
            if (!marker) continue;
            marker->setPosition(Vector3::zero());
            if (auto* follower = marker->gameObject()->GetComponent<SmoothFollowZoom>()) follower->following = true;
        }
    }
    // The markers become siblings of the shape, so deactivating the shape no longer hides them and
    // SetMarkersActive has to switch them itself. World positions are kept, and the end marker
    // finishes as the last sibling.
    engine::Transform* parent = transform()->parent();
    for (engine::Transform* marker : {start, end})
        if (marker) marker->SetParent(parent, true);
    if (start) start->SetAsLastSibling();
    if (end) end->SetAsLastSibling();
}

void TraceShape::DrawPathLine(bool animated, const engine::UnityEvent<>* completed) {
    DrawnLine* line = Line.get();
    if (!line) return;
    line->Clear();
    std::vector<Vector3> points;
    if (TracePath* path = Path.get()) {
        // Waypoints are converted to the line's local space, because the line has a transform of
        // its own with its own depth.
        for (const auto& waypoint : path->Waypoints)
            if (waypoint) points.push_back(line->transform()->InverseTransformPoint(waypoint->position()));
        // A single point spans no segment, so an instant shape with one waypoint gets that point
        // twice.
        if (Kind == 2 && path->Waypoints.size() == 1 && points.size() == 1) points.push_back(points.front());
    }
    const float smoothing = Path ? Path->Smoothing : 0.f;
    // The immediate branch does not use `completed`; the event is handed on with the animated
    // drawing alone.
    if (!animated) {
        for (const Vector3& point : points) line->AddPoint(point);
        line->ApplySmoothedPositions(smoothing);
        return;
    }
    if (!DrawnLine::Smoother || !LineAnimator) return;
    DrawnLine::Smoother->Interpolate(points, smoothing);
    LineAnimator->Play(DrawnLine::Smoother->GetDrawingPoints(), line, completed);
}

void TraceShape::ResetShape() {
    if (!engine::Application::isPlaying()) return;
    if (DrawnLine* line = Line.get()) line->Clear();
    NextWaypoint = 0;
    if (TracePath* path = Path.get()) {
        // Hiding comes first; done afterwards it would hide the first waypoint again.
        path->HideWaypoints();
        path->SetWaypointActive(true, 0);
    }
    SetMarkersActive(true);
    Done = false;
    // In an ordered group the reset does not touch the highlight, so whatever the markers showed
    // stays.
    if (Group && !Group->Ordered) Highlight(true);
    if (gameObject()->activeInHierarchy()) StartCoroutine(FillDown());
}

void TraceShape::HideNextWaypoint() {
    if (TracePath* path = Path.get()) path->SetWaypointActive(false, NextWaypoint);
}

void TraceShape::ShowNextWaypoint() {
    if (TracePath* path = Path.get()) path->SetWaypointActive(true, NextWaypoint);
}

void TraceShape::SetMarkersActive(bool on) {
    if (engine::Transform* start = StartMarker.get()) start->gameObject()->SetActive(on);
    if (engine::Transform* end = EndMarker.get()) end->gameObject()->SetActive(Kind == 2 ? false : on);
}

void TraceShape::Highlight(bool on) {
    // An inactive shape has no markers to show; the engine would refuse the routine with an error.
    if (gameObject()->activeInHierarchy()) StartCoroutine(HighlightRoutine(on));
}

void TraceShape::StartFillIfIncomplete() {
    engine::Image* image = FillImage.get();
    if (!image || engine::Mathf::Approximately(image->fillAmount(), 1.f)) return;
    StartCoroutine(FillUp());
}

// Going from 0 to 1 takes about 50 steps of 0.02. The image is fetched anew on each pass, so the
// loop ends if it is destroyed during a wait.
engine::Coroutine TraceShape::FillUp() {
    while (engine::Image* image = FillImage.get()) {
        if (image->fillAmount() >= 1.f) co_return;
        image->setFillAmount(image->fillAmount() + FillStep);
        co_await engine::WaitForSeconds{FillUpWait};
    }
}

engine::Coroutine TraceShape::FillDown() {
    while (engine::Image* image = FillImage.get()) {
        if (image->fillAmount() <= 0.f) co_return;
        image->setFillAmount(image->fillAmount() - FillStep);
        co_await engine::WaitForSeconds{FillDownWait};
    }
}

engine::Coroutine TraceShape::HighlightRoutine(bool on) {
    co_await engine::NextFrame{};
    const engine::Ref<engine::Transform> markers[2] = {StartMarker, EndMarker};
    engine::Color colour{1.f, 1.f, 1.f, 1.f};
    for (const engine::Ref<engine::Transform>& marker : markers) {
        if (!marker) continue;
        engine::Ref<engine::Animator> animator = marker->gameObject()->GetComponent<engine::Animator>();
        if (animator) {
            // A destroyed animator counts as ready; otherwise the wait would never end. The marker
            // itself is checked again after the wait for the same reason.
            auto ready = [animator] { return !animator || animator->isInitialized(); };
            co_await engine::WaitUntil{ready};
            if (!marker) continue;
        }
        if (on) {
            if (animator) animator->SetBool(MarkerHighlightParameter, true);
            colour.a = 1.f;
        } else if (Group && Group->Ordered) {
            if (animator) animator->SetBool(MarkerHighlightParameter, false);
            colour.a = DimmedMarkerAlpha;
        }
        if (auto* image = marker->gameObject()->GetComponent<engine::Image>()) image->color = colour;
    }
}

} // namespace lh
