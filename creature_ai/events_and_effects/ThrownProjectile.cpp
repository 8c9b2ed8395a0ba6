// The flight of a thrown projectile, its impact checks and its hit on the target by kind.
#include "creature_ai/events_and_effects/ThrownProjectile.h"

#include <algorithm>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/DamageOverTimeEffect.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TargetDamageBridge.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// Accepts a null spawn, so callers can pass a pool result straight in. Without a shared pool
// parent the object keeps the parent it has.
void ParentToPool(engine::GameObject* spawned) {
    if (spawned && CreatureAiSystem::sharedPoolParent)
        spawned->transform()->setParent(CreatureAiSystem::sharedPoolParent->transform());
}

engine::Vector3 AimPointOf(const CreatureAiSystem& creature) {
    return creature.aimPoint ? creature.aimPoint->position() : creature.transform()->position();
}

} // namespace

void ThrownProjectile::Awake() {
    engine::GameObject* self = gameObject();
    // OnTriggerEnter ignores layer 2, so projectiles do not end their flight on one another.
    self->setLayer(2);
    triggerCollider = self->AddComponent<engine::SphereCollider>();
    triggerCollider->isTrigger = true;
    auto* body = self->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, because Update moves the projectile by setting its position
    // and physics must not add motion of its own.
    body->isKinematic = true;
    body->useGravity = false;
    self->isStatic = false;
    soundSourcePrefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::SoundSourcePrefabName);
}

void ThrownProjectile::Start() {
    gameObject()->AddComponent<engine::AudioSource>();
    dotPrefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::DamageOverTimePrefabName);
    // Repeated from OnEnable, so that a colliderRadius assigned between the first enable and Start
    // still reaches the collider.
    if (triggerCollider) triggerCollider->radius = colliderRadius;
    CopyAudioSettings();
}

// Gives the projectile's own source the distance behaviour of the owner's audioSourceA. It needs
// the AudioSource that Start adds just before, and changes nothing when either source is missing.
void ThrownProjectile::CopyAudioSettings() {
    engine::AudioSource* own = GetComponent<engine::AudioSource>();
    engine::AudioSource* model = owner ? owner->audioSourceA.get() : nullptr;
    if (!own || !model) return;
    own->setSpatialBlend(model->spatialBlend());
    own->setMinDistance(model->minDistance());
    own->setMaxDistance(model->maxDistance());
    own->setRolloffMode(model->rolloffMode());
}

void ThrownProjectile::OnEnable() {
    // A reused projectile must work out a new flight direction; left true, Update would keep
    // flying along the previous one.
    directionSet = false;
    trailTimer = 0.f;
    if (triggerCollider) triggerCollider->radius = colliderRadius;
    if (trailObject) trailObject->SetActive(true);
}

// Sets one of the two flags that choose the path in Update; the limit itself still counts as
// inside. Without a target or owner neither flag is set here, and if both are still false a homing
// projectile flies like a direct one.
void ThrownProjectile::CheckAngle(float limit) {
    if (!target || !owner) return;
    if (owner->GetAngleToTarget() <= limit) targetInAngle = true;
    else outsideAngle = true;
}

void ThrownProjectile::CheckDirectAngle() { CheckAngle(owner ? static_cast<float>(owner->rangedAttackAngle) : 0.f); }

void ThrownProjectile::CheckHomingAngle() {
    // Homing gets 5 more than the direct check: with a rangedAttackAngle of 30, a target at 33 is
    // outside for direct flight but inside for homing.
    CheckAngle(owner ? static_cast<float>(owner->rangedAttackAngle) + 5.f : 0.f);
}

float ThrownProjectile::TargetHalfHeight() const { return target ? target->localScale().y * 0.5f : 0.f; }

// A world position, not a direction. A creature gives its own aim point; other targets give their
// position raised by half their y scale, and a player also by the owner's offset. A player at
// height 0 with scale 2 and offset 0.5 is aimed at 1.5.
engine::Vector3 ThrownProjectile::TargetAimPoint() const {
    if (targetType == TargetType::Creature && targetSystem) return AimPointOf(*targetSystem);
    engine::Vector3 at = target ? target->position() : transform()->position();
    at.y += TargetHalfHeight();
    if (targetType == TargetType::Player && owner) at.y += owner->aimHeightOffset;
    return at;
}

void ThrownProjectile::Fly(const engine::Vector3& direction) {
    engine::Transform* self = transform();
    // The direction is normalized, so its length does not affect the pace: a speed of 20 over a
    // 0.05 s frame moves 1 unit.
    self->setPosition(self->position() +
                      direction.normalized() * static_cast<float>(speed) * engine::Time::deltaTime());
    // A zero vector gives no facing, so the old rotation is kept.
    if (direction != engine::Vector3::zero()) self->setRotation(engine::Quaternion::LookRotation(direction));
}

void ThrownProjectile::Update() {
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    if (outsideAngle) {
        // The target was outside the ranged angle at launch: fly at the recorded aim point.
        if (!impacted) {
            // The direction is taken once and then kept, so the flight stays straight even if the
            // target moves on.
            if (!directionSet) {
                if (targetType == TargetType::Creature) {
                    if (targetSystem) flightDirection = AimPointOf(*targetSystem) - self->position();
                } else if (owner) {
                    const engine::Vector3 o = owner->transform()->position();
                    // Measured from the owner's x and z but at the projectile's height. With the
                    // owner at the origin, the projectile at height 1.5 and the aim point at (0,
                    // 1, 10), the direction is (0, -0.5, 10).
                    flightDirection = owner->abilityAimPoint - engine::Vector3{o.x, self->position().y, o.z};
                }
                directionSet = true;
            }
            Fly(flightDirection);
        }
    } else {
        // Homing needs targetInAngle; without it the projectile takes the direct path.
        const bool direct = flightMode == ProjectileFlightMode::Direct ||
                            (flightMode == ProjectileFlightMode::Homing && !targetInAngle);
        if (!impacted && direct && launchDirection != engine::Vector3::zero()) {
            // Runs before the move, so it compares the positions left by successive frames. It may
            // set impacted, and the Fly below still makes this frame's move.
            UpdateImpactChecks();
            if (!directionSet) {
                if (targetType == TargetType::Creature) {
                    if (targetSystem) flightDirection = AimPointOf(*targetSystem) - self->position();
                } else {
                    // The height is added to the launch vector as it stands: (0, 0, 10) towards a
                    // player with scale 2 and offset 0.5 becomes (0, 1.5, 10).
                    flightDirection = launchDirection + engine::Vector3{0.f, TargetHalfHeight(), 0.f};
                    if (targetType == TargetType::Player && owner) flightDirection.y += owner->aimHeightOffset;
                }
                directionSet = true;
            }
            Fly(flightDirection);
        }
        if (!impacted && flightMode == ProjectileFlightMode::Homing && targetInAngle) {
            bool checked = false;
            if (!homingEnded && target) {
                // During homing flightDirection holds the world point being steered at, not a
                // direction. The exit step below replaces it with a real direction while
                // directionSet is still false, before Fly uses it.
                flightDirection = TargetAimPoint();
                UpdateImpactChecks();
                checked = true;
                // MoveTowards stops at the point instead of passing it: with a step of 1 unit and
                // 0.4 left, the projectile lands exactly on it.
                self->setPosition(
                    engine::Vector3::MoveTowards(self->position(), flightDirection, static_cast<float>(speed) * dt));
                self->LookAt(flightDirection);
                homingTimer += dt;
                // Homing ends when its time is used up or the target creature has died. The way
                // towards the target's position at that moment is kept, so the projectile can fly
                // on without steering.
                if (homingTimer >= homingTime || (targetSystem && targetSystem->health < 1)) {
                    exitDirection = target->position() - self->position();
                    homingEnded = true;
                }
            }
            if (!impacted && (exitDirection != engine::Vector3::zero() || (targetSystem && targetSystem->health < 1))) {
                // A second check in the frame homing ended would read the standstill between the two.
                if (!checked) UpdateImpactChecks();
                // Fixed once, after which the projectile no longer follows the target. A creature
                // target supplies its aim point here in place of exitDirection.
                if (!directionSet) {
                    flightDirection = targetType == TargetType::Creature && targetSystem
                                          ? AimPointOf(*targetSystem) - self->position()
                                          : exitDirection;
                    directionSet = true;
                }
                Fly(flightDirection);
            }
        }
    }
    if (impacted) {
        timeSinceImpact += dt;
        // The projectile rests where it hit for stayTime; with a stayTime of 0 the next Update
        // returns it to the pool.
        if (timeSinceImpact >= stayTime) PrefabPool::Despawn(gameObject());
    }
}

// Sound and effect run on pooled objects of their own, so they can outlast the projectile. The
// sound object goes back after 2 s whatever the clip; only the effect follows effectLifetime.
void ThrownProjectile::ShowImpact(float effectLifetime) {
    const engine::Vector3 at = transform()->position();
    if (impactSound && impactSoundEnabled == 1) {
        engine::GameObject* sound =
            PrefabPool::SpawnWithLifetime(soundSourcePrefab, at, engine::Quaternion::identity(), 2.f);
        ParentToPool(sound);
        lastImpactSoundObject = sound;
        if (engine::AudioSource* source = sound ? sound->GetComponent<engine::AudioSource>() : nullptr)
            source->PlayOneShot(impactSound);
    }
    if (impactEffectEnabled == 1 && impactEffect) {
        engine::GameObject* effect =
            PrefabPool::SpawnWithLifetime(impactEffect, at, engine::Quaternion::identity(), effectLifetime);
        ParentToPool(effect);
        lastImpactEffect = effect;
    }
}

// Ends a flight that has come near its target or nearly stopped without a trigger contact. It
// shows the impact but deals no damage, and it disables the collider, so OnTriggerEnter must come
// first for a hit to count.
void ThrownProjectile::UpdateImpactChecks() {
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 position = self->position();
    // A zero lastPosition means there is no earlier sample. The difference points backwards, which
    // does not matter because only its magnitude is read: 0.4 units in 0.02 s gives 20.
    if (lastPosition != engine::Vector3::zero() && dt > 0.f) velocityEstimate = (lastPosition - position) / dt;
    lastPosition = position;
    const bool close = !impacted && target && engine::Vector3::Distance(position, target->position()) <= 2.f;
    // Goes on only within 2 units of the target or below 1 unit per second.
    if (!close && velocityEstimate.magnitude() >= 1.f) return;
    if (trailObject) trailObject->SetActive(true);
    // Adds up the time spent near or slow and is not cleared when a fast frame comes between; at
    // 0.05 s per frame the second such call reaches 0.1 and ends the flight.
    trailTimer += dt;
    if (trailTimer < 0.1f) return;
    if (trailObject) trailObject->SetActive(false);
    ShowImpact(impactEffectLifetime);
    impacted = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
}

void ThrownProjectile::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* hit = other->gameObject();
    if (owner && owner->debugLogEnabled == 1 && owner->logProjectileHits == 1)
        engine::Debug::Log(std::string(HitLogStart) + owner->gameObject()->name() + std::string(HitLogMiddle) +
                           hit->name());
    // One impact per flight: whatever is touched after the first is ignored, though the log above
    // still records it.
    if (impacted || !owner || !target) return;
    if (hit->layer() == 2) return; // other projectiles and everything set aside for them
    // The contact is tested against target, while the bridge and health helpers act on
    // damageTarget.
    if (hit == target->gameObject()) {
        ShowImpact(2.f);
        // Other ability kinds still show the impact and end the flight but deal no damage here.
        if (abilityKind == 0) {
            const bool overTime = dotEnabled == 1;
            switch (targetType) {
            case TargetType::Creature:
                if (CreatureAiSystem* victim = targetSystem.get()) {
                    // With damage over time on, the contact deals dotHitDamage and is not
                    // critical; the ticks come from the effect applied afterwards.
                    victim->Damage(overTime ? dotHitDamage : damage, TargetType::Creature, owner->transform(),
                                   owner->meleeDeathForce, overTime ? false : critical);
                    owner->onAttackHitEvent.Invoke();
                    if (!overTime && critical) owner->onCriticalHitEvent.Invoke();
                    // Checked again because the damage and the events have run since the first
                    // test.
                    if (overTime && targetSystem) ApplyEffect(targetSystem->activeEffects);
                }
                break;
            case TargetType::Player:
                // Must come before the next line: it finds or adds the bridge and stores it in
                // targetBridge, whose effect list is then used.
                DamageBridgeTarget(overTime ? dotHitDamage : damage);
                if (overTime && targetBridge) ApplyEffect(targetBridge->activeEffects);
                break;
            case TargetType::TargetObject:
                DamageHealthTarget(overTime ? dotHitDamage : damage);
                // Looked up after the damage, because DamageHealthTarget adds the component when
                // the target had none.
                if (TargetHealth* health = damageTarget ? damageTarget->GetComponent<TargetHealth>() : nullptr;
                    overTime && health)
                    ApplyEffect(health->activeEffects);
                break;
            }
        }
        if (trailObject) trailObject->SetActive(false);
        if (stickMode == 1) stayTime = 0.f;
        impacted = true;
        if (triggerCollider) triggerCollider->setEnabled(false);
        return;
    }
    // The projectile passes through its owner, so starting inside the owner's collider does not
    // end the flight.
    if (hit == owner->gameObject()) return;
    impacted = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (trailObject) trailObject->SetActive(false);
    ShowImpact(2.f);
    // In stick mode it stays 10 s in whatever else it struck, but vanishes at once on something
    // with the owner's creature tag.
    if (stickMode == 1) stayTime = other->CompareTag(owner->creatureTag) ? 0.f : 10.f;
}

// Mode 1 stacks without limit and adds the name again on each hit. Mode 0 needs a name that is not
// yet in the list, so a second hit with the same name is dropped while the first entry remains.
// Other modes apply nothing.
void ThrownProjectile::ApplyEffect(std::vector<std::string>& activeEffects) {
    // The stack test reads this projectile's own effect name.
    const bool apply =
        dotStackMode == 1 || (dotStackMode == 0 && !dotName.empty() &&
                              std::find(activeEffects.begin(), activeEffects.end(), dotName) == activeEffects.end());
    if (!apply || !damageTarget) return;
    engine::GameObject* spawned =
        PrefabPool::Spawn(dotPrefab, damageTarget->position(), engine::Quaternion::identity());
    if (!spawned) return;
    ParentToPool(spawned);
    auto* effect = spawned->GetComponent<DamageOverTimeEffect>();
    // A reused instance may already carry the component from an earlier spawn.
    if (!effect) effect = spawned->AddComponent<DamageOverTimeEffect>();
    TargetHealth* health =
        targetType == TargetType::TargetObject ? damageTarget->GetComponent<TargetHealth>() : nullptr;
    // The effect belongs to the target captured at launch, whatever the owner aims at by now.
    effect->Initialize(dotName, dotDamage, dotInterval, static_cast<float>(dotDuration), dotTickEffect,
                       tickEffectLifetime, dotTickSound, health, targetBridge.get(), targetSystem.get(), owner.get(),
                       damageTarget.get(), targetType);
    // Added only after the spawn has succeeded; otherwise a failed one would block later hits in
    // mode 0.
    activeEffects.push_back(dotName);
}

// Adds a bridge to a player object that has none, so the combat text appears even without a hit
// relay. The critical event comes before the hit event here, the reverse of the creature case.
void ThrownProjectile::DamageBridgeTarget(int32_t amount) {
    if (!damageTarget || !owner) return;
    engine::GameObject* victim = damageTarget->gameObject();
    auto* bridge = victim->GetComponent<TargetDamageBridge>();
    if (!bridge) bridge = victim->AddComponent<TargetDamageBridge>();
    targetBridge = bridge;
    bridge->Damage(amount, owner->transform(), owner.get(), critical);
    if (critical) owner->onCriticalHitEvent.Invoke();
    owner->onAttackHitEvent.Invoke();
}

void ThrownProjectile::DamageHealthTarget(int32_t amount) {
    if (!damageTarget || !owner) return;
    engine::GameObject* victim = damageTarget->gameObject();
    auto* health = victim->GetComponent<TargetHealth>();
    // A target without health gets the default 50 at its first hit, so a hit of 20 leaves 30.
    if (!health) health = victim->AddComponent<TargetHealth>();
    health->Damage(amount, owner->transform(), false);
    if (critical) owner->onCriticalHitEvent.Invoke();
    owner->onAttackHitEvent.Invoke();
}

} // namespace lh::creatures
