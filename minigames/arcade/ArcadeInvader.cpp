/*
 * Turns the touch of a ship's shot into a TargetHit event, and answers that event by hiding the
 * invader, starting its explosion and playing a sound. Being alive means no more than an enabled
 * body, so SetParts(true) revives the same object for the next wave.
 */
#include "minigames/arcade/ArcadeInvader.h"

#include "core/SfxPlayer.h"
#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadeProjectile.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace lh::arcade {

using namespace engine;

void ArcadeInvader::Start() {
    ArcadeGameEvents::TargetHit.Add(Action<ArcadeInvader*>(this, &ArcadeInvader::OnTargetHit));
}

void ArcadeInvader::OnTriggerEnter2D(Collider2D* other) {
    // Between waves a late ship shot clears nothing: each wave ends once.
    if (!other || !ArcadeGameEvents::IsPlaying) return;
    auto* shot = other->GetComponent<ArcadeProjectile>();
    if (shot && shot->owner == 0) ArcadeGameEvents::RaiseTargetHit(this);
}

void ArcadeInvader::OnTargetHit(ArcadeInvader* hit) {
    // The event is shared, so it reaches every subscribed invader; only the one hit goes on.
    if (hit != this) return;
    // Disables the parts and not the game object, which must stay active to run the explosion
    // coroutine. With the collider off, further shots pass through.
    SetParts(false);
    StartExplode();
    // ScoringClip counts from 1, the clips from 0.
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(sfx->Clips[ScoringClip - 1]);
}

void ArcadeInvader::Fire() {
    if (!shotPrefab) {
        Debug::LogError("ArcadeInvader: the shot prefab is not set on " + gameObject()->name());
        return;
    }
    GameObject* shot = Instantiate(shotPrefab, transform()->position(), Quaternion::identity());
    if (auto* projectile = shot ? shot->GetComponent<ArcadeProjectile>() : nullptr) {
        // The owner is not set here and stays as the prefab has it; with 0 the shot would count as
        // the ship's in OnTriggerEnter2D.
        projectile->speed = shotSpeed;
        projectile->direction = Vector3::down();
    }
}

bool ArcadeInvader::IsAlive() const { return body && body->enabled(); }

void ArcadeInvader::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (body) body->sprite = std::move(sprite);
}

void ArcadeInvader::SetParts(bool on) {
    if (collider) collider->setEnabled(on);
    if (body) body->setEnabled(on);
}

void ArcadeInvader::StartExplode() { StartCoroutine(Explode()); }

Coroutine ArcadeInvader::Explode() {
    if (!explosion) {
        Debug::LogError("ArcadeInvader: the explosion is not set on " + gameObject()->name());
        co_return;
    }
    explosion->setEnabled(true);
    // Four steps of 0.2 seconds, 0.8 in all. The explosion is tested again after each wait because
    // it may be destroyed while the coroutine is suspended.
    for (float scale : {1.0f, 1.5f, 2.0f, 1.0f}) {
        if (explosion) DOScale(explosion->transform(), scale, 0.01f);
        co_await WaitForSeconds(0.2f);
    }
    if (explosion) explosion->setEnabled(false);
}

} // namespace lh::arcade
