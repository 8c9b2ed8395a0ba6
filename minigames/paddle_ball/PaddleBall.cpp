/*
 * Serves the ball, redirects it off the paddles and reports goals. Besides the body's velocity it
 * keeps direction_, a purely horizontal direction that OpponentPaddle reads to decide whether to
 * follow. A goal sets it to zero, and the next serve or bounce sets it again.
 */
#include "minigames/paddle_ball/PaddleBall.h"

#include "minigames/paddle_ball/OpponentPaddle.h"
#include "minigames/paddle_ball/PaddleSounds.h"
#include "minigames/paddle_ball/PlayerPaddle.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"

namespace lh::paddle_ball {

void PaddleBall::Awake() { Instance = engine::Ref<PaddleBall>(this); }

void PaddleBall::OnCollisionEnter(const engine::Collision& collision) {
    PlayClip(HitClip);
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    PlayerPaddle* player = PlayerPaddle::Instance.get();
    OpponentPaddle* opponent = OpponentPaddle::Instance.get();
    // The player's paddle sends the ball right and the opponent's sends it left. Other contacts
    // play the sound and leave direction_ as it is.
    if (player && other == player->gameObject()) Bounce(engine::Vector3::right(), collision);
    else if (opponent && other == opponent->gameObject()) Bounce(engine::Vector3::left(), collision);
}

void PaddleBall::OnTriggerEnter(engine::Collider* other) {
    // Cleared before the event is raised, so listeners already see a ball with no direction.
    direction_ = engine::Vector3::zero();
    Goal.Raise(other && other == playerGoal.get());
}

void PaddleBall::ResetAndServe() {
    if (!servePoint || !body) {
        engine::Debug::LogError("PaddleBall: the serve point or the body is not set; the ball is not served.");
        return;
    }
    transform()->setPosition(servePoint->position());
    float d = 1.f;
    if (randomDirection) d = engine::Random::Range(0, 2) == 1 ? 1.f : -1.f;
    // At speed 10 this is 10 or -10 sideways and -4 in height. Without randomDirection the serve
    // goes right, towards the opponent.
    body->velocity = engine::Vector3(d * speed, -0.4f * speed, 0.f);
    direction_ = engine::Vector3::right() * d;
}

float PaddleBall::HitFactor(const engine::Collision& collision) const {
    engine::Transform* paddle = collision.transform();
    if (!paddle) return 0.f;
    // Offset from the paddle's centre as a share of its height: 0.5 above the centre of a paddle 2
    // high gives 0.25, and its top edge gives 0.5.
    return (transform()->position().y - paddle->position().y) / paddle->localScale().y;
}

void PaddleBall::Bounce(const engine::Vector3& direction, const engine::Collision& collision) {
    direction_ = direction;
    // Normalizing keeps the speed the same at any angle. A factor of 0.25 to the right at speed 10
    // gives a velocity of about (9.7, 2.4).
    const engine::Vector3 v = (direction + engine::Vector3::up() * HitFactor(collision)).normalized();
    if (body) body->velocity = v * speed;
    else engine::Debug::LogError("PaddleBall: the body is not set; the ball does not bounce.");
    if (OpponentPaddle* opponent = OpponentPaddle::Instance.get()) opponent->RandomizeAimOffset();
}

} // namespace lh::paddle_ball
