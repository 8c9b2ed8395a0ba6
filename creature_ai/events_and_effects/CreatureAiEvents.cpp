// The creature's command component: its link to the settings record, kind, confidence, kill and heal over time.
#include "creature_ai/events_and_effects/CreatureAiEvents.h"

#include <algorithm>
#include <string>
#include <utility>

#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// Connects the command component to its creature's settings record and carries out the commands
// that change its kind, kill it or heal it. Awake must run first, because the methods do nothing
// without system, and the delayed return to the default state is invoked by the name registered
// here. Healing runs as a coroutine whose handle is kept in the record.
void CreatureAiEvents::Awake() {
    system = GetComponent<CreatureAiSystem>();
    RegisterMessage(std::string(ReturnToDefaultStateCall), [this] { ReturnToDefaultState(); });
}

void CreatureAiEvents::ChangeBehaviour(BehaviourKind kind) {
    if (!system) return;
    system->behaviourKind = kind;
    system->startBehaviour = kind;
}

void CreatureAiEvents::ChangeConfidence(Confidence value) {
    if (!system) return;
    system->confidence = value;
    system->startConfidence = value;
}

void CreatureAiEvents::Kill() {
    if (!system || system->dead) return;
    system->Damage(9999999, TargetType::Creature, nullptr, 100, false);
}

} // namespace lh::creatures

namespace lh::creatures {

void CreatureAiEvents::StartHealOverTime(std::shared_ptr<CreatureAiPreset> ability) {
    if (!system || !ability) return;
    // Stopping the earlier routine keeps two heals from adding up; the new one counts its duration
    // from zero.
    if (system->healRoutine) StopCoroutine(system->healRoutine);
    system->healRoutine = StartCoroutine(HealOverTime(std::move(ability)));
}

engine::Coroutine CreatureAiEvents::HealOverTime(std::shared_ptr<CreatureAiPreset> ability) {
    float elapsed = 0.f;
    float tick = 0.f;
    // A creature killed while it heals stays dead.
    while (system && !system->dead && elapsed < static_cast<float>(ability->duration) &&
           system->health < system->maxHealth) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        tick += dt;
        if (tick >= 1.f) {
            if (ability->tickEffectEnabled == 1) {
                engine::GameObject* effect =
                    PrefabPool::SpawnWithLifetime(ability->tickEffect, transform()->position(),
                                                  engine::Quaternion::identity(), ability->tickEffectLifetime);
                if (effect && CreatureAiSystem::sharedPoolParent)
                    effect->transform()->setParent(CreatureAiSystem::sharedPoolParent->transform());
            }
            if (ability->tickSoundEnabled == 1) PlaySoundClip(ability->tickSound);
            system->health += ability->healAmount;
            // The time beyond the full second is dropped. With frames of 0.3 s the ticks fall at
            // 1.2 s and 2.4 s, so a duration of 3 heals twice.
            tick = 0.f;
        }
        co_await engine::NextFrame{};
    }
    // A tick may overshoot: 95 of 100 plus 10 stands at 105 until the next frame, when the loop
    // ends and this line cuts it to 100.
    if (system) system->health = std::min(system->health, system->maxHealth);
}

} // namespace lh::creatures
