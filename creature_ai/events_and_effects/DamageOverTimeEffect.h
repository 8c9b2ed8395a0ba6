// A damage-over-time effect running on one target: ticks of damage for its duration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Prefab;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;
class TargetDamageBridge;
class TargetHealth;

class DamageOverTimeEffect : public engine::MonoBehaviour {
public:
    int32_t damagePerTick = 0;
    float tickInterval = 0.f;
    float duration = 0.f;
    std::string effectName;
    std::shared_ptr<engine::Prefab> tickEffect;
    std::shared_ptr<engine::AudioClip> tickSound;
    engine::Ref<CreatureAiSystem> targetSystem;
    float tickTimer = 0.f;
    float elapsed = 0.f;
    float tickEffectLifetime = 0.f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 tickPosition;
    engine::Ref<engine::Transform> target;
    TargetType targetType = TargetType::Player;
    engine::Ref<TargetHealth> targetHealth;
    engine::Ref<TargetDamageBridge> targetBridge;
    engine::Ref<CreatureAiSystem> attacker;
};

} // namespace lh::creatures
