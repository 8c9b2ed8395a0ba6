// One invader of the arcade formation: reports a ship shot's hit, switches itself off and plays a
// short explosion when the broadcast names it, and fires downwards when the formation picks it.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Coroutine.h"

namespace lh::arcade {

class ArcadeInvader : public engine::MonoBehaviour, public engine::ITriggerReceiver2D {
public:
    static constexpr int ScoringClip = 1;

    engine::Ref<engine::SpriteRenderer> body; // enabled = alive
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<engine::Renderer> explosion;
    std::shared_ptr<engine::Prefab> shotPrefab; // its projectile's owner is 1
    float shotSpeed = 0.f;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTargetHit(ArcadeInvader* hit);
    void Fire();
    // The invader's alive state (its body shown); engine::IsAlive(invader) still tells the object.
    bool IsAlive() const;
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetParts(bool on);
    void StartExplode();

private:
    engine::Coroutine Explode();
};

} // namespace lh::arcade
