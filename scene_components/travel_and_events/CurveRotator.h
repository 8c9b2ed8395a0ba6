// A timed action that turns its object about an axis between two angles along its curve.
#pragma once

#include "platform/math/Vector3.h"
#include "scene_components/travel_and_events/TimedProgressAction.h"

namespace lh {

class CurveRotator : public TimedProgressAction {
public:
    engine::Vector3 axis{0.f, 0.f, 1.f};
    float fromAngle = 0.f;
    float toAngle = 90.f;

    void Apply(float t) override;
};

} // namespace lh
