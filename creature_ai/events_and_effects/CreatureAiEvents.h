// The creature's command component: the operations scenes, animation events and UnityEvents call
// by name to steer one creature.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureEnums.h"
#include "creature_ai/core/CreatureRows.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Prefab;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiPreset;
class CreatureAiSystem;

class CreatureAiEvents : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;
    engine::CoroutineHandle turnRoutine;

    void Awake() override;

    // Log texts of the commands.
    static constexpr std::string_view NoThreatLog = "FleeFrom: no threat given; the creature stays as it is.";
    static constexpr std::string_view NoAttackTargetLog = "AttackTarget: no target given; the creature stays as it is.";
    static constexpr std::string_view RowOutsideLog = "Creature command: no row ";
    static constexpr std::string_view NotAnAbilityLog = "Creature command: the object is no ability asset; row ";
    static constexpr std::string_view FollowMarkerSuffix = " Follow Marker";
    // The slot names of DrawWeapon and HolsterWeapon.
    static constexpr std::string_view MeleeWeaponSlotName = "Melee";
    static constexpr std::string_view RangedWeaponSlotName = "Ranged";
    // The health bar's frame child and its fill, as the bar prefab names them.
    static constexpr std::string_view HealthBarChildName = CreatureTexts::HealthBarFrameChild;
    static constexpr std::string_view HealthBarGrandchildName = CreatureTexts::HealthBarFillChild;
    // The operation ReturnToStart invokes by name.
    static constexpr std::string_view ReturnToDefaultStateCall = "ReturnToDefaultState";

    // Behaviour, targets and attacks (CreatureAiEventsCommands.cpp).
    void SetWanderType(WanderType type);
    // A new marker object at the point, followed as a leader; every call makes another marker.
    void SetFollowPosition(engine::Vector3 point);
    // Only a cautious creature that is steady or fearless becomes the leader's companion.
    void BecomeCompanion(engine::Transform* leader);
    // The creature turns timid and flees from the threat; without one only a log line.
    void FleeFrom(engine::Transform* threat);
    // A creature that is not timid attacks the target and chases it up to 2000 units.
    void AttackTarget(engine::Transform* target);
    // True also drops the leader; no value changes nothing.
    void ClearTarget(std::optional<bool> clearFollowTarget);
    // The combat exits; each leaves a dead creature as it is. LeaveCombat also drops the path.
    void LeaveCombat();
    void ReturnToDefaultState();
    // Marks the walk home, which the combat exit starts 0.1 s later (ReturnToDefaultState by name).
    void ReturnToStart();
    void SearchForTarget();
    void SearchForRandomTarget();
    float GetDistanceToTarget() const;
    void SetAttackDelay(int32_t min, int32_t max);
    // Rows count from 1; a row outside the list changes nothing (logged).
    void SetMeleeAttackDamage(int32_t row, int32_t min, int32_t max);
    // Rows count from 0; a row outside the list is logged and skipped, an object that is no
    // ability asset empties the row (logged).
    void SetRangedAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability);
    void SetLowHealthAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability);
    void SetSummonAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability);

    // Movement, destinations and waypoints.
    void StopMovement();
    void HaltMovement() { StopMovement(); }
    void ResumeMovement();
    void ContinueMovement() { ResumeMovement(); }
    void MoveToPosition(engine::Vector3 point);
    void MoveTo(engine::Transform* destination);
    void SetWanderOrigin(engine::Transform* origin);
    void SetWanderOriginHere();
    void ResetWanderOrigin() { SetWanderOriginHere(); }
    void AddWaypoint(engine::Transform* point);
    // An index outside the list is logged and changes nothing.
    void RemoveWaypoint(int32_t index);

    // Turning in place (CreatureAiEventsTurning.cpp): one routine at a time, a new one stops the
    // old. The point (0, 0, 0) means "toward the transform"; wait -1 leaves the creature stopped
    // until an end-turn command. A transform that vanishes ends the turn as an arrival does.
    void TurnTowards(engine::Transform* target, int32_t waitSeconds);
    void TurnAwayFrom(engine::Transform* target, int32_t waitSeconds);
    void TurnTowardsPosition(engine::Vector3 point, int32_t waitSeconds);
    void TurnAwayFromPosition(engine::Vector3 point, int32_t waitSeconds);
    // The creature may move again; the routine itself runs on.
    void EndTurnTowards();
    void EndTurnAwayFrom() { EndTurnTowards(); }
    void EndTurnTowardsPosition() { EndTurnTowards(); }
    void EndTurnAwayFromPosition() { EndTurnTowards(); }

    // Health and the health bar.
    void SetHealth(int32_t max, int32_t current);
    void RestoreHealth();
    void SetHealthBarColor(engine::Color color);
    void SetHealthBarColors(engine::Color color);
    void SetNameTextColor(engine::Color color);
    void SetNameText(std::string text);

    // Sounds of scenes and clips (CreatureAiEventsSoundCommands.cpp).
    void PlayEventSoundA();
    void PlayEventSoundB();
    // By the movement mode: the Animator's speed (0) or the agent's (1); other modes play nothing.
    void PlayWalkFootstep();
    void PlayRunFootstep();
    void PlayRandomRowSound();
    void PlayRowSounds(int32_t id);

    // Animation, props, weapons and effects (CreatureAiEventsProps.cpp).
    // Holds the idle animation at the index until ResumeRandomIdle.
    void SetIdleIndex(int32_t index);
    void ResumeRandomIdle();
    // Emotes only out of combat.
    void PlayEmote(int32_t id);
    void StartEmoteLoop(int32_t id);
    void StopEmoteLoop(int32_t id);
    void ShowPropObjects(int32_t id);
    void HidePropObjects(int32_t id);
    void HideAllPropObjects();
    // Only for creatures whose attack type is fixed or switched by distance (0 or 1).
    void DrawWeapon(std::string_view slotName);
    void HolsterWeapon(std::string_view slotName);
    // Pooled effects under the shared pool parent; a lifetime is added only to an instance that has none.
    void SpawnEffect(const std::shared_ptr<engine::Prefab>& prefab);
    void SpawnDirectedEffect(const std::shared_ptr<engine::Prefab>& prefab);
    void SpawnEffectAtTarget(const std::shared_ptr<engine::Prefab>& prefab);

    // The kind and confidence now and the ones a return to the out-of-combat life restores.
    void ChangeBehaviour(BehaviourKind kind);
    void ChangeConfidence(Confidence value);
    // When not dead: the normal damage path with an unstoppable amount, no attacker.
    void Kill();
    // Follows `leader` (running, without the obstacle detours).
    void SetFollowTarget(engine::Transform* leader);

    // The revive: ragdoll inert, full health, tag, layer and parts back on, the out-of-combat life
    // from where the creature stands (CreatureAiEventsRevive.cpp).
    void ResetAi();
    // The weapon in use, when active and dropping on death, leaves a drop behind and is hidden.
    void DropWeapons();
    void PlayDeathSound();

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
    void StartTurn(engine::Transform* target, engine::Vector3 point, int32_t waitSeconds, bool away);
    engine::Coroutine TurnRoutine(engine::Ref<engine::Transform> target, int32_t waitSeconds, engine::Vector3 point,
                                  bool away);
    void SetAbilityRow(std::vector<AbilityVariant>& rows, int32_t row, std::shared_ptr<engine::Object> ability);
    void SetEmote(int32_t id, bool trigger, bool loop);
    void SetPropsActive(int32_t id, bool active);
    void SetWeapon(std::string_view slotName, bool draw);
    engine::GameObject* SpawnPooledEffect(const std::shared_ptr<engine::Prefab>& prefab, engine::Vector3 at,
                                          engine::Quaternion rotation, float lifetime);
};

} // namespace lh::creatures
