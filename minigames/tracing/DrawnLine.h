// The tracing puzzle's line: records the learner's points at a minimum spacing and shows them, raw
// or smoothed by the shared Bezier smoother (DrawnLine); and grows a line along a list of points at
// a fixed speed, with an event at its end (DrawnLineAnimator). Points are in the line's local space.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "minigames/tracing/BezierPathSmoother.h"
#include "platform/anim/Gradient.h"
#include "platform/events/UnityEvent.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class DrawnLine : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DefaultShaderName = "Sprites/Default";

    // One smoother for every line, made by the first Initialize.
    static inline std::unique_ptr<BezierPathSmoother> Smoother;
    static inline engine::ResetWithRuntime smootherReset_{[] { Smoother.reset(); }};

    // Scene fields.
    std::shared_ptr<engine::Material> material; // a default one by DefaultShaderName when empty
    float width = 1.f;
    float minPointDistance = 6.f;
    float depth = 0.f; // the z of every recorded point
    int sortingOrder = 0;

    void Awake() override { Initialize(); }
    void Initialize();
    // Records the point at the line's depth, unless it lies closer than minPointDistance to the last
    // one (the first two points are always kept). Nothing without a renderer.
    void AddPoint(engine::Vector3 point);
    // Records the point at the line's depth whatever its distance: the animated line's moving end.
    void AppendPoint(engine::Vector3 point);
    // Shows the smoothed curve of the recorded points (which stay raw); nothing below two points.
    void ApplySmoothedPositions(float smoothing);
    void SetColorGradient(const engine::Gradient& gradient);
    void SetMaterial(std::shared_ptr<engine::Material> value);
    void SetWidth(float value);
    void SetSortingOrder(int order);
    int get_PointCount() const { return static_cast<int>(points_.size()); }
    void Clear();

    engine::LineRenderer* lineRenderer() const { return lineRenderer_.get(); }
    const engine::Gradient& colorGradient() const { return colorGradient_; }
    const std::vector<engine::Vector3>& points() const { return points_; }
    const std::vector<engine::Vector3>& smoothedPoints() const { return smoothedPoints_; }

private:
    engine::Ref<engine::LineRenderer> lineRenderer_;
    engine::Gradient colorGradient_;
    std::vector<engine::Vector3> points_;
    std::vector<engine::Vector3> smoothedPoints_;
};

class DrawnLineAnimator : public engine::MonoBehaviour {
public:
    // The end is on a point once it is this close (x and y).
    static constexpr float ArrivalDistance = 0.1f;

    float speed = 500.f; // units per second

    // Draws from the first point through the others, then raises `completed` (when given) once.
    // With fewer than two points nothing is drawn and `completed` comes at the next update.
    void Play(const std::vector<engine::Vector3>& points, DrawnLine* line, const engine::UnityEvent<>* completed);
    void Update() override;

    bool playing() const { return playing_; }
    int index() const { return index_; }

private:
    std::vector<engine::Vector3> points_;
    bool playing_ = false;
    int index_ = 0;
    engine::Vector3 current_;
    engine::Vector3 target_;
    engine::Ref<DrawnLine> line_;
    std::optional<engine::UnityEvent<>> completed_;
};

} // namespace lh
