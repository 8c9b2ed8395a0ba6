/*
 * Builds the point list of a path from the current positions of its waypoints and controls which
 * waypoints are visible. BeginPath and BeginPathAlt both go through Build, which refreshes Points
 * before taking Centre from them; Rebuild alone leaves Centre and Built untouched. Waypoints are
 * hidden on Awake, and PlaceMarkers brings back the first one on Start.
 */
#include "minigames/tracing/TracePath.h"

#include <algorithm>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"

namespace lh {

void TracePath::BeginPath() {
    if (Built) return;
    Build();
}

void TracePath::BeginPathAlt() { Build(); }

void TracePath::Build() {
    Built = true;
    Rebuild();
    const engine::Vector2 centre = GameHelpers::GetCentroid(Points);
    Centre = engine::Vector3(centre.x, centre.y, 0.f);
}

void TracePath::Rebuild() {
    Points.clear();
    // Removes missing waypoints for good, which lets the next loop dereference each entry and also
    // shortens the count that TraceRules compares with NextWaypoint.
    std::erase_if(Waypoints, [](const engine::Ref<engine::Transform>& waypoint) { return !waypoint; });
    for (const auto& waypoint : Waypoints) Points.push_back(waypoint->position());
    if (Points.size() >= MinSmoothedWaypoints) {
        Smoother.Interpolate(Points, Smoothing);
        Points = Smoother.GetDrawingPoints();
    }
}

engine::Transform* TracePath::get_FirstPoint() const { return Waypoints.empty() ? nullptr : Waypoints.front().get(); }
engine::Transform* TracePath::get_LastPoint() const { return Waypoints.empty() ? nullptr : Waypoints.back().get(); }

void TracePath::SetWaypointActive(bool active, int index) {
    if (index < 0 || index >= static_cast<int>(Waypoints.size())) return;
    if (engine::Transform* waypoint = Waypoints[static_cast<size_t>(index)].get())
        waypoint->gameObject()->SetActive(active);
}

void TracePath::HideWaypoints() {
    for (const auto& waypoint : Waypoints)
        if (waypoint) waypoint->gameObject()->SetActive(false);
}

void TracePath::PlaceMarkers() {
    TraceShape* shape = GetComponentInParent<TraceShape>();
    const bool playing = engine::Application::isPlaying();
    const size_t count = Waypoints.size();
    for (size_t i = 0; i < count; ++i) {
        engine::Transform* waypoint = Waypoints[i].get();
        if (!waypoint) continue;
        if (playing) waypoint->gameObject()->SetActive(i == 0);
        if (!shape) continue;
        // Tested before the last-waypoint case, so a path with a single waypoint moves only the
        // start marker.
        if (i == 0) {
            if (engine::Transform* marker = shape->StartMarker.get()) marker->setPosition(waypoint->position());
        } else if (i == count - 1) {
            if (engine::Transform* marker = shape->EndMarker.get()) marker->setPosition(waypoint->position());
        }
    }
}

} // namespace lh
