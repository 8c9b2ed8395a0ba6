// Moves its object from point to point along a trace path's smoothed points, optionally turning it
// towards its heading, with an arrival event at every point; the tracing boards' demonstration hand.
#pragma once

#include "minigames/tracing/ScalePulse.h"
#include "minigames/tracing/TracePath.h"
#include "platform/events/UnityEvent.h"
#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"

namespace lh {

class PathFollower : public engine::MonoBehaviour {
public:
    engine::Ref<TracePath> path;
    engine::Ref<engine::Image> handImage; // shown while moving
    engine::Ref<ScalePulse> pulse;        // pulses on a one-waypoint path
    bool autoStart = false;
    bool turnToHeading = false;
    engine::Vector2 target{0, 0};
    float speed = 3.f;
    float turnSpeed = 5.f;
    bool arrived = false;
    float arrivalDistance = 0.1f; // made non-negative at set-up
    engine::Vector2 radiusOffset{0, 0};
    engine::UnityEvent<> arrivalEvent;
    int currentIndex = 0;
    bool loop = true;
    bool reversed = false;
    bool moving = false;

    void Start() override { Init(); }
    void Update() override;

    void Init();
    void Step();
    // Placed on the first waypoint, then walks from the current index (0 when outside the points).
    void StartFollowing();
    // Nothing for an index outside the points.
    void GoTo(int index);
    void Resume();
    // Hidden, and back to the first point.
    void Stop();
    // Keeps the index.
    void Pause();
    // An index outside the points targets point 0 (a path shorter than the one paused on).
    void SetTarget(int index);
    void Advance();
    void ReverseDirection();
    bool get_Reversed() const { return reversed; }
    bool IsAtTarget() const;
    float get_ArrivalRadius() const { return arrivalDistance + radiusOffset.magnitude(); }
    void OnArrived() { Advance(); }

private:
    void SetHandVisible(bool on);
    int PointCount() const { return path ? path->get_PointCount() : 0; }
};

} // namespace lh
