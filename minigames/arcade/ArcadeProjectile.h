// A shot of the arcade shooter: flies along its direction and goes on its first contact, except
// that an invader's shot passes through invaders and other shots.
#pragma once

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"

namespace lh::arcade {

class ArcadeProjectile : public engine::MonoBehaviour, public engine::ITriggerReceiver2D {
public:
    float speed = 0.f;
    engine::Vector3 direction;
    engine::Event<> onDestroyed;
    int32_t owner = 0; // 0 the ship's shot, 1 an invader's

    void Init(float newSpeed, const engine::Vector3& newDirection) {
        speed = newSpeed;
        direction = newDirection;
    }

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace lh::arcade
