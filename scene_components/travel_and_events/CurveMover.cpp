// The platform's step and the carried character.
#include "scene_components/travel_and_events/CurveMover.h"
#include "platform/object/GameObject.h"

#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "scene_components/travel_and_events/CharacterPusher.h"

namespace lh {

void CurveMover::Apply(float t) {
    if (!body) return;
    // The clamp holds the body between the end points: a curve value of 1.2 counts as 1.
    const float c = engine::Mathf::Clamp01(curve.Evaluate(t));
    const engine::Vector3 local = fromLocal + (toLocal - fromLocal) * c;
    const engine::Vector3 world = transform()->TransformPoint(local);
    // Taken before the move is requested, so the pusher receives this step's full distance from
    // the body's current position.
    const engine::Vector3 delta = world - body->position();
    body->MovePosition(world);
    if (pusher) pusher->Push(delta);
}

} // namespace lh
