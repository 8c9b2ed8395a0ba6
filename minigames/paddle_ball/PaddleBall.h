// The ball of the paddle game: served from the serve point, bounced off either paddle at an angle
// set by where it hits, and reporting every goal trigger it enters.
#pragma once

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::paddle_ball {

class PaddleBall : public engine::MonoBehaviour, public engine::ICollisionReceiver, public engine::ITriggerReceiver {
public:
    static constexpr int HitClip = 5;

    float speed = 10.f;
    engine::Ref<engine::Rigidbody> body;
    // Behind the opponent: entering it scores for the player; any other trigger for the opponent.
    engine::Ref<engine::Collider> playerGoal;
    engine::Ref<engine::Transform> servePoint;
    bool randomDirection = false;
    // True when the trigger entered is the player goal.
    engine::Event<bool> Goal;

    engine::Vector3 Direction() const { return direction_; }
    void setDirection(const engine::Vector3& value) { direction_ = value; }

    static inline engine::Ref<PaddleBall> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ResetAndServe();
    void Bounce(const engine::Vector3& direction, const engine::Collision& collision);
    float HitFactor(const engine::Collision& collision) const;

private:
    engine::Vector3 direction_{0, 0, 0};
};

} // namespace lh::paddle_ball
