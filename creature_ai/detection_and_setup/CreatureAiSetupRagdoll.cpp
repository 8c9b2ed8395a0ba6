// The creature's ragdoll and death sequence: the limbs switched from inert to falling, the throw of
// the fatal hit, and the revive of a dead creature whose object is enabled again.
#include <vector>

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// An ordinary enable has no effect: only a creature already marked dead, with its events linked,
// is reset.
void CreatureAiSetup::OnEnable() {
    if (system && system->dead && system->events) system->events->ResetAi();
}

void CreatureAiSetup::EnableRagdoll() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.mainCollider) s.mainCollider->setEnabled(false);
    for (auto* collider : gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
        // Comparing transforms skips every collider on the creature's own object, so its tag stays
        // and mainCollider, just switched off, is not turned on again.
        if (collider->transform() == transform()) continue;
        collider->gameObject()->setTag(s.ragdollTag);
        collider->setEnabled(true);
    }
    for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
        // A running Animator would keep posing the limbs, so it stops before the bodies start to
        // fall. Inside the loop, this leaves the Animator running on a creature without bodies.
        if (s.animator) s.animator->setEnabled(false);
        body->isKinematic = false;
    }
    if (s.dropWeaponsOnDeath == 1 && s.events) s.events->DropWeapons();
}

void CreatureAiSetup::BeginRagdollDeath() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.deathType == 1) {
        // The search includes this object, so a body on the creature itself can be picked as well
        // as one on a limb.
        const auto bodies = gameObject()->GetComponentsInChildren<engine::Rigidbody>(true);
        // Without bodies nothing is thrown: the sequence switches the creature off at once.
        if (!bodies.empty())
            s.ragdollForceBody =
                bodies[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(bodies.size())))]->transform();
        if (s.events) s.events->PlayDeathSound();
    }
    StartCoroutine(DelayedThrow());
}

// The creature may be destroyed while this waits for the next frame, so system is tested again
// after each wait before it is used.
engine::Coroutine CreatureAiSetup::DelayedThrow() {
    if (!system) co_return;
    float timer = 0.f;
    if (system->deathType == 1) {
        // The time is added after the test: frames of 0.04 s push at 0, 0.04 and 0.08, then the
        // loop ends at 0.12. Without a limb or an attacker there is no push, but the switching off
        // below still happens.
        while (system && timer <= 0.1f && system->ragdollForceBody && system->lastAttacker) {
            timer += engine::Time::deltaTime();
            auto* body = system->ragdollForceBody->gameObject()->GetComponentInChildren<engine::Rigidbody>(true);
            if (!body) break; // a limb without a body is thrown no further
            const engine::Transform& killer = *system->lastAttacker;
            const auto force = static_cast<float>(system->deathForce);
            // A deathForce of 100 pushes 100 forward and 150 up, so the throw rises at about 56
            // degrees relative to the killer.
            body->AddForce(killer.forward() * force + killer.up() * (force * 1.5f), engine::ForceMode::Force);
            co_await engine::NextFrame{};
        }
        if (!system) co_return;
        CreatureAiSystem& s = *system;
        s.setEnabled(false);
        if (s.detection) s.detection->setEnabled(false);
        if (s.events) s.events->setEnabled(false);
        if (s.mainCollider) s.mainCollider->setEnabled(false);
    } else if (system->deathType == 0) {
        while (system && timer <= static_cast<float>(system->deathAnimationSeconds)) {
            timer += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        if (!system) co_return;
        // With the Animator off, the body keeps the last pose of its death animation.
        if (system->animator) system->animator->setEnabled(false);
        system->setEnabled(false);
    }
}

} // namespace lh::creatures
