// A damage-over-time effect running on one target: ticks of damage for its duration, then back to
// its pool once its sound has finished, or at once when the target dies or vanishes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Stores the values; the effect starts counting when it is enabled.
    void Initialize(std::string name, int32_t damage, float interval, float lasting,
                    std::shared_ptr<engine::Prefab> effect, float effectLifetime,
                    std::shared_ptr<engine::AudioClip> sound, TargetHealth* health, TargetDamageBridge* bridge,
                    CreatureAiSystem* victim, CreatureAiSystem* source, engine::Transform* victimTransform,
                    TargetType kind);

    void Awake() override;
    void OnEnable() override;
    // The first tick one interval after the hit; none due past duration + 0.05.
    void Update() override;

private:
    // The active-effect list of the target by its kind; null once that target is gone.
    std::vector<std::string>* TargetEffects() const;
    bool TargetGone() const;
    void RemoveName();
    void ReturnToPool();
    void Tick();

    bool returned_ = false; // once per activation
};

} // namespace lh::creatures
