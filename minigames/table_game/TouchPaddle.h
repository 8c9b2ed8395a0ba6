// A side's paddle in the table game: a 2D body chasing a target inside its half of the table. The
// target is the mouse or a finger for a human side, and written by the AI for a computer side.
#pragma once

#include <cstdint>
#include <memory>

#include "minigames/table_game/MatchTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/events/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace lh::table_game {

class MatchManager;

class TouchPaddle : public engine::MonoBehaviour, public engine::ICollisionReceiver2D {
public:
    static constexpr float Drag = 4.9f;

    PlayerSide side = PlayerSide::None;
    int32_t hitEffectMinimumSpeed = 0;
    std::shared_ptr<engine::Prefab> hitEffectPrefab; // may be empty
    std::shared_ptr<engine::AudioClip> hitSound;
    int32_t acceleration = 8;
    int32_t maximumSpeed = 120;
    int32_t minimumSpeed = 60;
    // Its object's SpriteRenderer bounds are this side's half.
    engine::Ref<engine::Component> zone;
    // The paddle is the sender.
    engine::Event<TouchPaddle*> PuckHit;
    bool aiControlled = false;
    engine::Ref<MatchManager> matchManager;
    engine::Rect movementRect;
    bool useTouch = false;
    engine::Vector3 pointerPosition{0, 0, 0};
    engine::Vector3 targetPosition{0, 0, 0};

    engine::Rigidbody2D* rigidbody() const { return rigidbody_.get(); }

    // The zone's bounds inset by half the paddle's sprite (rect / pixels per unit, scale left out).
    void ComputeBounds();
    void ReadInput();
    // One movement step over `dt`: the velocity towards the target, clamped to the speeds.
    void MoveStep(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Ref<engine::Rigidbody2D> rigidbody_;
};

} // namespace lh::table_game
