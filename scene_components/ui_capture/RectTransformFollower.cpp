// The rect follower's calibration and follow.
#include "scene_components/ui_capture/RectTransformFollower.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

using engine::Vector3;

namespace {
// Calibration records the element's size, the object's scale and the distance between their
// centres; following then reads the element's corners again and applies the change in proportion.
// The follow modes decide which engine callback starts a follow, and all of them pass through the
// same check against the last applied corners. Squared distances below this constant, about
// 0.00001 units, count as no movement.
constexpr float SameVectorSqr = 9.9999994e-11f;
} // namespace

void RectTransformFollower::Awake() {
    lastMin = lastMax = Vector3::zero();
    corners.emplace();
    CachedTransform(transform());
    // Once, WhenEnabled and EveryFrame take their first follow here; Manual and larger values wait
    // for a direct call.
    if (static_cast<int32_t>(followMode) <= static_cast<int32_t>(FollowMode::EveryFrame)) Follow(false);
}

void RectTransformFollower::OnEnable() {
    if (followMode == FollowMode::WhenEnabled) Follow(false);
}

void RectTransformFollower::Update() {
    if (followMode == FollowMode::EveryFrame) Follow(false);
    else setEnabled(false);
}

void RectTransformFollower::OnValidate() {
    if (!target || !IsCalibrated() || !applyOnValidate) return;
    // Missing corners mean Awake has not run yet, so it runs now to set up the cached transform
    // and the buffers.
    if (!corners) Awake();
    Follow(false);
}

// Zero scale doubles as the "never calibrated" mark, so calibrating an object whose local scale is
// zero leaves it uncalibrated.
bool RectTransformFollower::IsCalibrated() const { return calibration.baseScale.sqrMagnitude() >= SameVectorSqr; }

engine::Transform* RectTransformFollower::CachedTransform() {
    if (!cachedTransform_) cachedTransform_ = transform();
    return cachedTransform_.get();
}

void RectTransformFollower::Calibrate() {
    if (!target) {
        engine::Debug::LogError(std::string(NoTargetError) + " (" + gameObject()->name() + ")");
        return;
    }
    corners.emplace();
    target->GetWorldCorners(*corners);
    // Corners 0 and 2 are diagonal opposites: their difference is the size and half their sum the
    // centre.
    const Vector3 c0 = (*corners)[0], c2 = (*corners)[2];
    calibration.referenceSize = c2 - c0;
    calibration.baseScale = CachedTransform()->localScale();
    calibration.offset = CachedTransform()->position() - (c0 + c2) * 0.5f;
}

void RectTransformFollower::Follow(bool force) {
    // An uncalibrated follower would scale its object to nothing.
    if (!target || !IsCalibrated()) return;
    if (!corners) corners.emplace();
    target->GetWorldCorners(*corners);
    const Vector3 c0 = (*corners)[0], c2 = (*corners)[2];
    // Both corners must have stayed put; a pure move and a pure resize each shift at least one of
    // them.
    if (!force && (c0 - lastMin).sqrMagnitude() < SameVectorSqr && (c2 - lastMax).sqrMagnitude() < SameVectorSqr)
        return;
    Apply(c0, c2);
}

void RectTransformFollower::Apply(const Vector3& min, const Vector3& max) {
    lastMin = min;
    lastMax = max;
    const Vector3 size = max - min;
    const Vector3& reference = calibration.referenceSize;
    const Vector3& base = calibration.baseScale;
    auto axis = [](float now, float then, float baseValue) {
        // An axis that measured zero at calibration, such as the depth of a flat rect, keeps its
        // base scale instead of dividing by zero. A width of 200 then and 300 now gives 1.5, so a
        // base scale of 2 becomes 3.
        const float ratio = then == 0.f ? 1.f : now / then;
        return ratio * baseValue;
    };
    CachedTransform()->setLocalScale(Vector3(axis(size.x, reference.x, base.x), axis(size.y, reference.y, base.y),
                                             axis(size.z, reference.z, base.z)));
    if (followPosition) CachedTransform()->setPosition((min + max) * 0.5f + calibration.offset);
}

} // namespace lh
