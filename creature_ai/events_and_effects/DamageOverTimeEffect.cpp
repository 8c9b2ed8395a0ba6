// The ticks of a damage-over-time effect, its expiry and its early end with the target.
#include "creature_ai/events_and_effects/DamageOverTimeEffect.h"

#include <algorithm>
#include <utility>

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TargetDamageBridge.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// Applies damage to one target at intervals and then goes back to the prefab pool. Initialize
// supplies the values and the target, OnEnable restarts the clocks for each use, and Update drives
// the rest: it checks that the target is still there, handles expiry, calls Tick when the interval
// has passed and ends early if the target died. The effect's name is taken off the target's
// activeEffects list before the object is returned. The target kind decides which of the three
// target components is used.
void DamageOverTimeEffect::Initialize(std::string name, int32_t damage, float interval, float lasting,
                                      std::shared_ptr<engine::Prefab> effect, float effectLifetime,
                                      std::shared_ptr<engine::AudioClip> sound, TargetHealth* health,
                                      TargetDamageBridge* bridge, CreatureAiSystem* victim, CreatureAiSystem* source,
                                      engine::Transform* victimTransform, TargetType kind) {
    effectName = std::move(name);
    damagePerTick = damage;
    tickInterval = interval;
    duration = lasting;
    tickEffect = std::move(effect);
    tickEffectLifetime = effectLifetime;
    tickSound = std::move(sound);
    targetHealth = health;
    targetBridge = bridge;
    targetSystem = victim;
    attacker = source;
    target = victimTransform;
    targetType = kind;
}

// Added once per instance, so a pooled object keeps its source through later uses.
void DamageOverTimeEffect::Awake() { audioSource = gameObject()->AddComponent<engine::AudioSource>(); }

// A pooled object is enabled again rather than built anew. Without this reset it would start with
// the old elapsed time, and returned_ would keep Update idle.
void DamageOverTimeEffect::OnEnable() {
    tickTimer = 0.f;
    elapsed = 0.f;
    returned_ = false;
}

// Points at the target's own list, so RemoveName edits it in place. Null means the component
// holding the list is gone or was never given.
std::vector<std::string>* DamageOverTimeEffect::TargetEffects() const {
    switch (targetType) {
    case TargetType::Creature: return targetSystem ? &targetSystem->activeEffects : nullptr;
    case TargetType::Player: return targetBridge ? &targetBridge->activeEffects : nullptr;
    case TargetType::TargetObject: return targetHealth ? &targetHealth->activeEffects : nullptr;
    }
    return nullptr;
}

// A creature needs its system as well as its transform; for the other kinds the transform is
// enough, because Tick looks up their component itself.
bool DamageOverTimeEffect::TargetGone() const {
    if (!target) return true;
    switch (targetType) {
    case TargetType::Creature: return !targetSystem;
    case TargetType::Player: return false; // its bridge is added at the next tick when missing
    case TargetType::TargetObject: return false;
    }
    return false;
}

// Erases at most one entry per call, so another effect with the same name keeps its own. A missing
// list or name is no error.
void DamageOverTimeEffect::RemoveName() {
    std::vector<std::string>* names = TargetEffects();
    if (!names) return;
    auto it = std::find(names->begin(), names->end(), effectName);
    if (it != names->end()) names->erase(it);
}

// Marked before the despawn, so Update does no more work on this object until OnEnable clears the
// mark.
void DamageOverTimeEffect::ReturnToPool() {
    returned_ = true;
    PrefabPool::Despawn(gameObject());
}

// Uses the target without a test, so it must run after TargetGone has returned false in the same
// update.
void DamageOverTimeEffect::Tick() {
    if (tickEffect) {
        tickPosition = target->position();
        // Raises the visual by the aim point's local height: 1.5 there puts the effect 1.5 above
        // the creature's origin. Other kinds get it at their origin.
        if (targetType == TargetType::Creature && targetSystem && targetSystem->aimPoint)
            tickPosition.y += targetSystem->aimPoint->localPosition().y;
        PrefabPool::SpawnWithLifetime(tickEffect, tickPosition, engine::Quaternion::identity(), tickEffectLifetime);
    }
    if (tickSound && audioSource) audioSource->PlayOneShot(tickSound);
    // The attacker may be gone before the effect ends; the damage is still dealt, with a null
    // source.
    CreatureAiSystem* source = attacker.get();
    engine::Transform* sourceTransform = source ? source->transform() : nullptr;
    switch (targetType) {
    case TargetType::Creature:
        if (targetSystem) targetSystem->Damage(damagePerTick, std::nullopt, nullptr, 100, false);
        break;
    case TargetType::Player: {
        auto* bridge = target->GetComponent<TargetDamageBridge>();
        if (!bridge) bridge = target->gameObject()->AddComponent<TargetDamageBridge>();
        bridge->Damage(damagePerTick, sourceTransform, source, false);
        break;
    }
    case TargetType::TargetObject: {
        auto* health = target->GetComponent<TargetHealth>();
        if (!health) health = target->gameObject()->AddComponent<TargetHealth>();
        health->Damage(damagePerTick, sourceTransform, false);
        break;
    }
    }
    // A living attacker gets the hit event once per tick, not once per effect.
    if (source) source->onAttackHitEvent.Invoke();
    // Time beyond the interval is dropped, so ticks drift with the frame length: with an interval
    // of 1 and frames of 0.3, the first comes at 1.2 seconds.
    tickTimer = 0.f;
}

void DamageOverTimeEffect::Update() {
    if (returned_) return;
    const float dt = engine::Time::deltaTime();
    tickTimer += dt;
    elapsed += dt;
    // A target that vanished takes its effect with it (and its list, where it had one).
    if (TargetGone()) {
        RemoveName();
        ReturnToPool();
        return;
    }
    // The slack lets a tick due right at the end still land: with a duration of 5, a frame at 5.03
    // seconds can deal it.
    const float end = duration + 0.05f;
    if (elapsed >= end) {
        RemoveName();
        // An expired effect stays until its sound has finished, since returning it would cut the
        // sound off. No tick follows once the end has passed.
        if (!audioSource || !audioSource->isPlaying()) {
            ReturnToPool();
            return;
        }
    }
    if (tickTimer >= tickInterval && elapsed <= end) Tick();
    // Tested after Tick, so a tick that kills the target ends the effect in the same frame. The
    // player kind has no death test here and runs until expiry or until its transform is gone.
    const bool targetDead = (targetType == TargetType::Creature && targetSystem && targetSystem->dead) ||
                            (targetType == TargetType::TargetObject && targetHealth && targetHealth->health <= 0);
    if (targetDead) {
        RemoveName();
        ReturnToPool();
    }
}

} // namespace lh::creatures
