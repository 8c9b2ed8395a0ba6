// The table game's puck: a 2D body whose component adds the feedback, a trail while it moves fast,
// a sound on every collision and an effect on hard ones.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace lh::table_game {

class Puck : public engine::MonoBehaviour, public engine::ICollisionReceiver2D {
public:
    std::shared_ptr<engine::Prefab> hitEffectPrefab; // may be empty
    std::shared_ptr<engine::AudioClip> hitSound;
    engine::Ref<engine::ParticleSystem> trail; // may be empty
    float trailMinimumSpeed = 4.0f;
    float hitEffectMinimumSpeed = 5.0f;

    engine::Rigidbody2D* rigidbody() const { return rigidbody_.get(); }

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Ref<engine::Rigidbody2D> rigidbody_;
};

// The hit effect's up vector: away from the contact turned by this angle (not a quarter turn).
inline constexpr float HitEffectTurn = 1.5734266f;

// The effect instance at the contact point, oriented away from it; null without a prefab.
engine::GameObject* SpawnHitEffect(const engine::Prefab& prefab, const engine::Vector3& from,
                                   const engine::Vector2& contact);

} // namespace lh::table_game
