// A projectile of a creature's ranged ability: flies straight or homing, hits by target kind and
// may leave damage over time. The launcher copies most fields from the creature's ability asset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/ITriggerReceiver.h"

namespace engine {
class AudioClip;
class Collider;
class Prefab;
class SphereCollider;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;
class TargetDamageBridge;

class ThrownProjectile : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    static constexpr std::string_view DefaultDotName = "Burning";
    static constexpr std::string_view HitLogStart = "Projectile of ";
    static constexpr std::string_view HitLogMiddle = " touched ";

    engine::Ref<CreatureAiSystem> owner;
    engine::Ref<CreatureAiSystem> targetSystem;
    engine::Ref<engine::Transform> damageTarget;
    engine::Ref<TargetDamageBridge> targetBridge;
    engine::Vector3 launchDirection;
    float timeSinceImpact = 0.f;
    bool impacted = false;
    engine::Ref<engine::SphereCollider> triggerCollider;
    float colliderRadius = 0.1f;
    float impactEffectLifetime = 0.f;
    float tickEffectLifetime = 0.f;
    engine::Ref<engine::GameObject> lastImpactEffect;
    engine::Ref<engine::GameObject> lastImpactSoundObject;
    std::shared_ptr<engine::Prefab> soundSourcePrefab;
    engine::Vector3 exitDirection;
    float trailTimer = 0.f;
    int32_t damage = 1;
    std::string dotName{DefaultDotName};
    int32_t dotHitDamage = 1;
    float dotInterval = 1.f;
    int32_t dotDamage = 1;
    int32_t dotDuration = 3;
    std::shared_ptr<engine::Prefab> dotTickEffect;
    std::shared_ptr<engine::AudioClip> dotTickSound;
    float stayTime = 0.f;
    int32_t speed = 30;
    int32_t impactEffectEnabled = 0;
    int32_t impactSoundEnabled = 0;
    ProjectileFlightMode flightMode = ProjectileFlightMode::Direct;
    std::shared_ptr<engine::AudioClip> impactSound;
    std::shared_ptr<engine::Prefab> impactEffect;
    float homingTime = 1.f;
    float homingTimer = 0.f;
    bool homingEnded = false;
    engine::Ref<engine::Transform> target;
    bool targetInAngle = false;
    bool critical = false;
    engine::Vector3 flightDirection; // while homing: the aim point
    engine::Ref<engine::GameObject> trailObject;
    int32_t stickMode = 0;
    int32_t dotEnabled = 0;
    int32_t abilityKind = 0; // damages only as a Projectile
    int32_t dotStackMode = 0;
    TargetType targetType = TargetType::Player;
    bool outsideAngle = false;
    std::shared_ptr<engine::Prefab> dotPrefab;
    engine::Vector3 lastPosition;
    engine::Vector3 velocityEstimate{4.f, 4.f, 4.f}; // starts well above the stall limit
    bool directionSet = false;

    // Layer 2, a trigger sphere and a kinematic body without gravity.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Outside-angle, direct or homing flight, then the stay after the impact.
    void Update() override;
    // A contact with the target (off layer 2) hits it by its kind; any other contact but the owner
    // ends the flight. Nothing once impacted, or without owner or target.
    void OnTriggerEnter(engine::Collider* other) override;

    // Called by the launcher once owner and target are set: whether the target lies within the
    // owner's ranged angle (homing allows 5 degrees more); otherwise the flight aims at the point.
    void CheckDirectAngle();
    void CheckHomingAngle();
    void CopyAudioSettings();
    void DamageBridgeTarget(int32_t amount);
    // Never shown as critical.
    void DamageHealthTarget(int32_t amount);
    // Ends a flight within 2.0 of the target or below 1 unit per second, with trail, sound and
    // effect but no damage.
    void UpdateImpactChecks();

private:
    void CheckAngle(float limit);
    // The point a homing or direct flight aims at on the target, by its kind.
    engine::Vector3 TargetAimPoint() const;
    float TargetHalfHeight() const;
    void Fly(const engine::Vector3& direction);
    void ShowImpact(float effectLifetime);
    void ApplyEffect(std::vector<std::string>& activeEffects);
};

} // namespace lh::creatures
