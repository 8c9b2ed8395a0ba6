/*
 * Fires while the left mouse button is held. Update casts the aim ray once fireTimer reaches
 * fireInterval and keeps what it found in pendingHit; Fire advances the timers, and Resolve
 * applies damage, effects and sounds when delayTimer reaches hitDelay. hitPending links these
 * steps: while it is set, no new ray is cast and fireTimer stands still. A miss and a resolved hit
 * both start the readiness over.
 */
#include "creature_ai/demo/HitscanWeapon.h"

#include <algorithm>
#include <optional>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

void HitscanWeapon::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    // Drawn ahead of the shot and again after each resolved hit; the defaults 5 and 10 give 5 to
    // 9.
    currentDamage = engine::Random::Range(minDamage, maxDamage);
    noAudioSource = !audioSource;
}

void HitscanWeapon::Update() {
    const bool held = engine::Input::GetMouseButton(0);
    if (held && fireTimer >= fireInterval && !hitPending) {
        engine::RaycastHit hit;
        if (CastAimRay(hit)) {
            pendingHit = hit;
            hitPending = true;
        } else {
            hitPending = false;
            delayTimer = 0.f;
            fireTimer = 0.f;
        }
    }
    // The sum matches the cycle of a weapon that keeps hitting: with the defaults, 1 s of
    // readiness plus 0.7 s of delay, so one sound every 1.7 s.
    if (held && soundTimer >= fireInterval + hitDelay && playFireSounds) {
        PlayRandomClip(audioSource.get(), fireSounds);
        soundTimer = 0.f;
    }
    Fire();
}

// Runs whether or not the button is held, so readiness builds up between presses and a pending hit
// still resolves after the button is released.
void HitscanWeapon::Fire() {
    const float dt = engine::Time::deltaTime();
    if (!hitPending) fireTimer += dt;
    soundTimer += dt;
    if (!hitPending) return;
    delayTimer += dt;
    if (delayTimer >= hitDelay) Resolve();
}

bool HitscanWeapon::CastAimRay(engine::RaycastHit& hit) {
    const engine::Transform* self = transform();
    return engine::Physics::Raycast(self->position(), self->forward(), hit, weaponRange);
}

void HitscanWeapon::Resolve() {
    // The creature hit may be gone by now; then the hit is dropped.
    engine::GameObject* hitObject = pendingHit.collider() ? pendingHit.collider()->gameObject() : nullptr;
    engine::Transform* root = transform()->root();
    if (hitObject) {
        auto* creature = hitObject->GetComponent<CreatureAiSystem>();
        const bool listed = std::find(creatureTags.begin(), creatureTags.end(), hitObject->tag()) != creatureTags.end();
        if (creature && listed) {
            if (spawnBloodEffect) {
                engine::GameObject* blood =
                    PrefabPool::Spawn(bloodEffectPrefab, pendingHit.point, engine::Quaternion::identity());
                if (blood) blood->transform()->SetParent(root);
            }
            if (playFleshSounds && audioSource) PlayRandomClip(audioSource.get(), fleshHitSounds);
            creature->Damage(currentDamage, std::nullopt, root, HitDeathForce(), false);
        }
        // Tested apart from the creature branch, so an object that meets both conditions gets both
        // reactions.
        if (hitObject->CompareTag(CreatureTexts::SurfaceTagA) || hitObject->CompareTag(CreatureTexts::SurfaceTagB)) {
            if (impactEffectPrefab && spawnImpactEffect) {
                engine::GameObject* impact = PrefabPool::Spawn(impactEffectPrefab, pendingHit.point,
                                                               engine::Quaternion::LookRotation(pendingHit.normal));
                if (impact) impact->transform()->SetParent(root);
            }
            if (playImpactSounds && audioSource) PlayRandomClip(audioSource.get(), impactSounds);
        }
    }
    // Reached even when the hit object is gone; otherwise hitPending would stay set and block
    // every further shot.
    currentDamage = engine::Random::Range(minDamage, maxDamage);
    delayTimer = 0.f;
    fireTimer = 0.f;
    hitPending = false;
}

} // namespace lh::creatures
