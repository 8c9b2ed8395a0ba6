// A timed action that moves a rigid body between two points of its own local space along its
// curve (a moving platform), carrying the character its pusher holds.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/physics/Rigidbody.h"
#include "scene_components/travel_and_events/TimedProgressAction.h"

namespace lh {

class CurveMover : public TimedProgressAction {
public:
    engine::Ref<engine::Rigidbody> body; // without one nothing moves
    engine::Vector3 fromLocal{0.f, 0.f, -1.f};
    engine::Vector3 toLocal{0.f, 0.f, 1.f};

    void Apply(float t) override;
};

} // namespace lh
