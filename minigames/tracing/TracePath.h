// The path of one traceable shape: its waypoints in order, the smoothed point list built from them,
// and their centre; it also puts the shape's start and end markers on the first and last waypoint.
#pragma once

#include <vector>

#include "minigames/tracing/BezierPathSmoother.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class TracePath : public engine::MonoBehaviour {
public:
    // Paths of this many waypoints or more are smoothed; fewer stay the raw positions.
    static constexpr size_t MinSmoothedWaypoints = 3;

    static inline BezierPathSmoother Smoother;
    static inline engine::ResetWithRuntime smootherReset_{[] { Smoother = BezierPathSmoother(); }};

    std::vector<engine::Ref<engine::Transform>> Waypoints;
    std::vector<engine::Vector3> Points;
    float Smoothing = 0.3f;
    engine::Vector3 Centre; // mean x and y of the points, z 0 (zero for no points)
    bool Built = false;

    void Awake() override { HideWaypoints(); }
    void Start() override { PlaceMarkers(); }

    // Builds once; later calls keep the first build.
    void BeginPath();
    // Builds again on every call.
    void BeginPathAlt();
    void Rebuild();
    engine::Transform* get_FirstPoint() const;
    engine::Transform* get_LastPoint() const;
    int get_PointCount() const { return static_cast<int>(Points.size()); }
    const std::vector<engine::Vector3>& get_Points() const { return Points; }
    bool get_Built() const { return Built; }
    void SetWaypointActive(bool active, int index);
    void HideWaypoints();
    // Shows the first waypoint and hides the others; the shape above (when there is one) gets its
    // start marker on the first waypoint and its end marker on the last one.
    void PlaceMarkers();

private:
    void Build();
};

} // namespace lh
