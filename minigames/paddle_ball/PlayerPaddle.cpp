/*
 * Each frame moves the paddle by axis value, speed and frame time, then brings its world height
 * back into the band.
 */
#include "minigames/paddle_ball/PlayerPaddle.h"

#include "hub/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::paddle_ball {

void PlayerPaddle::Awake() { Instance = engine::Ref<PlayerPaddle>(this); }

void PlayerPaddle::Update() { Move(); }

void PlayerPaddle::Move() {
    const float a = engine::Input::GetAxis(PlayerController::VerticalAxis);
    engine::Transform& t = *transform();
    t.Translate(engine::Vector3::up() * a * speed * engine::Time::deltaTime());
    engine::Vector3 p = t.position();
    // Checked after the move, so an overshoot is undone in the same frame: with limit 3.15, y 3.4
    // becomes 3.15.
    if (p.y > limit) {
        p.y = limit;
        t.setPosition(p);
    } else if (p.y < -limit) {
        p.y = -limit;
        t.setPosition(p);
    }
}

} // namespace lh::paddle_ball
