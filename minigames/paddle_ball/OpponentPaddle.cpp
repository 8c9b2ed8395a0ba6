/*
 * Moves the computer's paddle along y towards the ball's height plus aimOffset. PaddleMatch calls
 * TrackBall from its Update and starts the return coroutine after a goal.
 */
#include "minigames/paddle_ball/OpponentPaddle.h"

#include <string>

#include "minigames/paddle_ball/PaddleBall.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::paddle_ball {

void OpponentPaddle::Awake() {
    Instance = engine::Ref<OpponentPaddle>(this);
    startPosition = transform()->localPosition();
    engine::Debug::Log("OpponentPaddle: start position " + std::to_string(startPosition.x) + ", " +
                       std::to_string(startPosition.y) + ", " + std::to_string(startPosition.z));
}

void OpponentPaddle::TrackBall(const PaddleBall& ball) {
    // A ball flying left, or one whose direction was set to zero by a goal, leaves the paddle
    // where it is.
    if (!(ball.Direction() == engine::Vector3::right())) return;
    engine::Transform& t = *transform();
    const float target = ball.transform()->position().y + aimOffset;
    const float step = speed * engine::Time::deltaTime();
    engine::Vector3 p = t.localPosition();
    if (p.y < limit && p.y < target) {
        p.y += step;
        t.setLocalPosition(p);
    }
    // The height is read again after the upward step. At 0.95 with a target of 1.0 and a step of
    // 0.1, the paddle goes to 1.05 and back to 0.95 in the same call, so near its target it holds
    // its height.
    p = t.localPosition();
    if (p.y > -limit && p.y > target) {
        p.y -= step;
        t.setLocalPosition(p);
    }
}

void OpponentPaddle::RandomizeAimOffset() {
    const float h = transform()->localScale().y;
    // Half the paddle's height either way: a height of 2 draws from -1 to 1, which keeps the aimed
    // contact on the paddle.
    aimOffset = engine::Random::Range(-h / 2.f, h / 2.f);
}

void OpponentPaddle::StartReturnToStart() { StartCoroutine(ReturnToStart()); }

engine::Coroutine OpponentPaddle::ReturnToStart() {
    engine::Transform& t = *transform();
    // MoveTowards ends on the start position itself, which lets this comparison end the loop.
    while (!(t.localPosition() == startPosition)) {
        t.setLocalPosition(
            engine::Vector3::MoveTowards(t.localPosition(), startPosition, speed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}

} // namespace lh::paddle_ball
