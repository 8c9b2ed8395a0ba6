// The rotation along the curve.
#include "scene_components/travel_and_events/CurveRotator.h"
#include "platform/object/GameObject.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"

namespace lh {

void CurveRotator::Apply(float t) {
    const float c = engine::Mathf::Clamp01(curve.Evaluate(t));
    // From 0 to 90, a curve value of 0.5 gives 45 degrees.
    const float angle = fromAngle + (toAngle - fromAngle) * c;
    // Replaces the whole local rotation, so an earlier turn is not added to.
    transform()->setLocalRotation(engine::Quaternion::AngleAxis(angle, axis));
}

} // namespace lh
