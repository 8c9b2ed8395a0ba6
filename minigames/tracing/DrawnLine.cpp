/*
 * Records a line's points and mirrors them in a LineRenderer, and also draws a line gradually over
 * many updates. Initialize has to run first, because it finds the renderer without which points
 * are dropped. AddPoint filters by distance and passes on to AppendPoint, which the animator calls
 * directly to add a moving end that its Update then drags from point to point.
 */
#include "minigames/tracing/DrawnLine.h"

#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"

namespace lh {

using engine::Vector2;
using engine::Vector3;

void DrawnLine::Initialize() {
    if (!Smoother) Smoother = std::make_unique<BezierPathSmoother>();
    if (!material) material = std::make_shared<engine::Material>(engine::Shader::Find(DefaultShaderName));
    // A repeated call empties the recorded points but keeps the shared smoother and a material
    // already set.
    points_.clear();
    lineRenderer_ = gameObject()->GetComponent<engine::LineRenderer>();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->setAnchoredPosition(Vector2::zero());
    if (auto* renderer = lineRenderer_.get()) {
        renderer->setMaterial(material);
        renderer->widthMultiplier = width;
        renderer->useWorldSpace = false;
    }
}

void DrawnLine::AddPoint(Vector3 point) {
    if (!lineRenderer_) return;
    // Set before measuring, so while depth stays the same only x and y count towards the distance.
    point.z = depth;
    if (points_.size() >= 2 && Vector3::Distance(point, points_.back()) < minPointDistance) return;
    AppendPoint(point);
}

void DrawnLine::AppendPoint(Vector3 point) {
    engine::LineRenderer* renderer = lineRenderer_.get();
    if (!renderer) return;
    point.z = depth;
    points_.push_back(point);
    const int count = static_cast<int>(points_.size());
    renderer->setPositionCount(count);
    renderer->SetPosition(count - 1, point);
}

void DrawnLine::ApplySmoothedPositions(float smoothing) {
    engine::LineRenderer* renderer = lineRenderer_.get();
    if (!renderer || points_.size() < 2) return;
    // The curve is built from the raw points each time, so smoothing again does not smooth an
    // already smoothed line.
    Smoother->Interpolate(points_, smoothing);
    smoothedPoints_ = Smoother->GetDrawingPoints();
    renderer->setPositionCount(static_cast<int>(smoothedPoints_.size()));
    renderer->SetPositions(smoothedPoints_);
}

void DrawnLine::SetColorGradient(const engine::Gradient& gradient) {
    colorGradient_ = gradient;
    if (auto* renderer = lineRenderer_.get()) renderer->setColorGradient(gradient);
}

void DrawnLine::SetMaterial(std::shared_ptr<engine::Material> value) {
    material = std::move(value);
    if (auto* renderer = lineRenderer_.get()) renderer->setMaterial(material);
}

void DrawnLine::SetWidth(float value) {
    width = value;
    if (auto* renderer = lineRenderer_.get()) renderer->widthMultiplier = value;
}

void DrawnLine::SetSortingOrder(int order) {
    sortingOrder = order;
    if (auto* renderer = lineRenderer_.get()) renderer->sortingOrder = order;
}

void DrawnLine::Clear() {
    if (auto* renderer = lineRenderer_.get()) renderer->setPositionCount(0);
    points_.clear();
}

void DrawnLineAnimator::Play(const std::vector<Vector3>& points, DrawnLine* line,
                             const engine::UnityEvent<>* completed) {
    points_ = points;
    line_ = line;
    completed_.reset();
    // The event is held by value, so the caller's pointer is not needed after this call.
    if (completed) completed_.emplace(*completed);
    index_ = 0;
    playing_ = true;
    // playing_ is already set here, so the next Update goes straight to its end and raises the
    // event.
    if (points_.size() < 2 || !line) return;
    // The line starts as a segment of length zero at the first point.
    line->AppendPoint(points_[0]);
    line->AppendPoint(points_[0]);
    current_ = points_[0];
    target_ = points_[1];
    current_.z = line->depth;
    target_.z = line->depth;
}

// index_ counts the finished segments, and renderer position index_ + 1 is the moving end. With
// three points, position 1 travels to the second point, then position 2 is added there and travels
// to the third; the update after that arrival raises the event. A line that disappears midway ends
// the run in the same way.
void DrawnLineAnimator::Update() {
    if (!playing_) return;
    DrawnLine* line = line_.get();
    const int count = static_cast<int>(points_.size());
    if (line && index_ < count - 1) {
        engine::LineRenderer* renderer = line->lineRenderer();
        if (Vector2::Distance(Vector2(current_), Vector2(target_)) > ArrivalDistance) {
            current_ =
                Vector3(Vector2::MoveTowards(Vector2(current_), Vector2(target_), engine::Time::deltaTime() * speed));
            // The step is worked out in x and y only, so z has to be put back.
            current_.z = line->depth;
            if (renderer) renderer->SetPosition(index_ + 1, current_);
            return;
        }
        // Snaps onto the exact point, closing the gap of up to 0.1 that counts as arrival.
        if (renderer) renderer->SetPosition(index_ + 1, target_);
        current_ = target_;
        ++index_;
        if (index_ + 1 < count) {
            line->AppendPoint(target_);
            target_ = points_[static_cast<size_t>(index_) + 1];
            target_.z = line->depth;
        }
        return;
    }
    // Cleared before the event, so it is raised once and listeners already see playing() as false.
    playing_ = false;
    if (completed_) completed_->Invoke();
}

} // namespace lh
