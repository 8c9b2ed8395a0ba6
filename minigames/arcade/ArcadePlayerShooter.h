// The learner's ship in the arcade shooter: moves along the bottom and fires one shot at a time
// while a wave is played; anything touching it ends the wave.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"

namespace lh::arcade {

class ArcadeProjectile;

class ArcadePlayerShooter : public engine::MonoBehaviour,
                            public engine::ITriggerReceiver2D,
                            public engine::ICollisionReceiver2D {
public:
    static constexpr float ShotSpeed = 10.f; // the ship's shots fly at this, whatever the prefab says
    static constexpr int LossClip = 4;

    engine::Ref<engine::GameObject> model;
    std::shared_ptr<engine::Prefab> shotPrefab; // its projectile's owner is 0
    engine::Ref<engine::Transform> playingField;
    std::shared_ptr<engine::AudioClip> shootSound;
    float speed = 10.f;
    float margin = 0.5f;
    float muzzleHeight = 0.f;
    engine::Vector3 startPosition;
    engine::Ref<ArcadeProjectile> currentShot;
    bool shotInFlight = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void MoveStep();
    void FireStep();
    void ClampToField();
    void ResetShip();

private:
    void HitStep();
    void OnShotGone() { shotInFlight = false; }
};

} // namespace lh::arcade
