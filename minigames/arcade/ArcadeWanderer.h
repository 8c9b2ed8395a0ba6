// The arcade shooter's bonus target: waits at one of two points, flies across to the other, and
// when a ship shot hits it goes back to a start point and reports the bonus.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"

namespace lh::arcade {

class ArcadeWanderer : public engine::MonoBehaviour, public engine::ITriggerReceiver2D {
public:
    enum State : int32_t { Waiting = 0, Flying = 1, HitState = 2 };

    engine::Ref<engine::Transform> pointA, pointB;
    float minimumWait = 0.f, maximumWait = 0.f;
    float speed = 0.f;
    float timer = 0.f;
    float waitTime = 0.f;
    engine::Vector3 spot;
    int32_t state = Waiting;

    void Start() override;
    void Update() override;
    // Only a ship shot counts: an invader shot or the field's edge gives no bonus.
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void Hit() { state = HitState; }
    void Reposition();
    void Fly();
};

} // namespace lh::arcade
