/*
 * Adds sight and sound to the puck's movement, and holds the hit effect helper that the paddle
 * uses too. Each frame the speed decides whether the trail emits; each collision plays a sound
 * and, if hard enough, spawns an effect.
 */
#include "minigames/table_game/Puck.h"

#include <cmath>

#include "core/SfxPlayer.h"
#include "minigames/table_game/TableGameConstants.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collision2D.h"

namespace lh::table_game {

using namespace engine;

GameObject* SpawnHitEffect(const Prefab& prefab, const Vector3& from, const Vector2& contact) {
    const Vector3 away = Vector3(from.x - contact.x, from.y - contact.y, 0.f).normalized();
    GameObject* effect = Instantiate(&prefab, Vector3(contact.x, contact.y, 0.f), Quaternion::identity());
    if (!effect) return nullptr;
    const float c = std::cos(HitEffectTurn);
    const float s = std::sin(HitEffectTurn);
    // Plain 2D rotation of the away direction by HitEffectTurn. For away (1, 0) the up vector is
    // about (-0.0026, 1), just past a quarter turn.
    effect->transform()->setUp(Vector3(away.x * c - away.y * s, away.x * s + away.y * c, 0.f));
    return effect;
}

void Puck::Awake() {
    rigidbody_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    if (!rigidbody_) Debug::LogError(MissingRigidbodyLog);
}

void Puck::Update() {
    ParticleSystem* t = trail.get();
    Rigidbody2D* rb = rigidbody_.get();
    if (!t || !rb) return;
    // The comparison is strict: at exactly 4.0, the default minimum, the trail is off.
    t->emission.enabled = rb->velocity().magnitude() > trailMinimumSpeed;
}

void Puck::OnCollisionEnter2D(const Collision2D& collision) {
    // Without the shared player only the sound is skipped.
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(hitSound);
    if (!hitEffectPrefab || collision.relativeVelocity().magnitude() <= hitEffectMinimumSpeed) return;
    // GetContact(0) below needs at least one contact.
    if (collision.contactCount() == 0) return;
    // Parented with its world position kept, so the effect starts at the contact point and then
    // moves along with the puck.
    if (GameObject* effect = SpawnHitEffect(*hitEffectPrefab, transform()->position(), collision.GetContact(0).point))
        effect->transform()->SetParent(transform(), true);
}

} // namespace lh::table_game
