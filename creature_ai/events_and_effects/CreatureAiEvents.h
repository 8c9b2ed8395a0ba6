// The creature's command component: the operations scenes, animation events and UnityEvents call
// by name to steer one creature.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace lh::creatures {

class CreatureAiPreset;
class CreatureAiSystem;

class CreatureAiEvents : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;
    engine::CoroutineHandle turnRoutine;

    void Awake() override;

    // Wandering and idle commands.
    void SetWanderOriginHere();
    void ResetWanderOrigin() { SetWanderOriginHere(); }
    // Holds the idle animation at the index until ResumeRandomIdle.
    void SetIdleIndex(int32_t index);
    void ResumeRandomIdle();

    // The kind and confidence now and the ones a return to the out-of-combat life restores.
    void ChangeBehaviour(BehaviourKind kind);
    void ChangeConfidence(Confidence value);
    // When not dead: the normal damage path with an unstoppable amount, no attacker.
    void Kill();

    // Factions, by the names of the faction list asset and the three relation names. Relations
    // changed before the set-up builds the lookup take part in detection; later ones wait for it.
    // Sets every row of the faction; an unknown faction or relation name changes nothing.
    void SetFactionRelation(std::string_view factionName, std::string_view relationName);
    // Adds a row for a listed faction that has none (an unknown relation name adds Enemy).
    void AddFactionRelation(std::string_view factionName, std::string_view relationName);
    // The relation toward the other creature's faction; Neutral for a faction without an entry.
    int32_t GetRelationTo(CreatureAiSystem* other);
    // Row 0 of the tag relations: 0 and 1 as stored, any other value reads 2.
    int32_t GetPlayerRelation() const;
    void SetPlayerRelation(int32_t relation);

    // Heals the ability's amount every second of its duration while hurt; a death ends it.
    void StartHealOverTime(std::shared_ptr<CreatureAiPreset> ability);

    // The clip at full volume on a free one of the first two sources.
    void PlaySoundClip(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayBlockSound();
    void PlayImpactSound();
    void PlayMeleeHitSound();
    void PlayCriticalHitSound();

    // A random idle sound on a free one of the first two sources; then the next interval, which
    // adds the clip's whole seconds.
    void PlayIdleSound();
    // The first of the creature's sources that is not playing among the first `count` (two or
    // three); the last of them when all play. Null when the creature has none.
    engine::AudioSource* FreeSource(int count) const;
    // A random clip of `clips` at `volume` on the free source of `count`; nothing for an empty list.
    void PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume, int count);

private:
    engine::Coroutine HealOverTime(std::shared_ptr<CreatureAiPreset> ability);
};

} // namespace lh::creatures
