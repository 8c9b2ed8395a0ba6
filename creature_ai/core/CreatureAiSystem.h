// The central component of a creature: its settings record and the blackboard that its four
// companion components read and write directly. The operations live in the files named after them.
#pragma once

#include "creature_ai/core/CreatureAgentSettings.h"
#include "creature_ai/core/CreatureAnimationSettings.h"
#include "creature_ai/core/CreatureAttackSettings.h"
#include "creature_ai/core/CreatureCombatRoutineSettings.h"
#include "creature_ai/core/CreatureCombatState.h"
#include "creature_ai/core/CreatureComponentLinks.h"
#include "creature_ai/core/CreatureCullingSettings.h"
#include "creature_ai/core/CreatureDebugSettings.h"
#include "creature_ai/core/CreatureDetectionSettings.h"
#include "creature_ai/core/CreatureEventSettings.h"
#include "creature_ai/core/CreatureHealthBarSettings.h"
#include "creature_ai/core/CreatureHealthSettings.h"
#include "creature_ai/core/CreatureLookAtSettings.h"
#include "creature_ai/core/CreatureMovementSettings.h"
#include "creature_ai/core/CreatureSoundSettings.h"
#include "creature_ai/core/CreatureTagSettings.h"
#include "creature_ai/core/CreatureWanderSettings.h"
#include <optional>
#include <string_view>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::creatures {

class CreatureAiPreset;

// The groups are plain structs so that every routine names a field as `system->maxHealth`. Those
// read every frame come first, so that a frame touches few of the record's cache lines.
class CreatureAiSystem : public engine::MonoBehaviour,
                         public CreatureCombatState,
                         public CreatureCullingSettings,
                         public CreatureMovementSettings,
                         public CreatureWanderSettings,
                         public CreatureAgentSettings,
                         public CreatureLookAtSettings,
                         public CreatureAnimationSettings,
                         public CreatureComponentLinks,
                         public CreatureDetectionSettings,
                         public CreatureAttackSettings,
                         public CreatureHealthSettings,
                         public CreatureCombatRoutineSettings,
                         public CreatureTagSettings,
                         public CreatureHealthBarSettings,
                         public CreatureSoundSettings,
                         public CreatureEventSettings,
                         public CreatureDebugSettings {
public:
    // Row 0 of the tag relations is the player, an enemy until a scene says otherwise.
    CreatureAiSystem() { tagRelations.emplace_back(std::string(CreatureTexts::PlayerTag), 0); }

    // The frame driver and the out-of-combat life (CreatureAiSystemDriver.cpp).
    void Awake() override;
    void Update() override;
    void WanderUpdate();
    // Picks and sets a new dynamic wander point around startPosition.
    void GenerateWanderPosition();
    void NextWaypoint();
    void FollowCompanionTarget();
    // A path that cannot be walked makes a waypoint or destination wanderer stand (logged).
    void CheckPath(const engine::Vector3& point);
    void UpdateVisibilityCulling();
    void EnableComponents();
    void DisableComponents();
    void SetHealthBarVisible(bool visible);
    void ClearTargets();
    void ClearWaypointWait();
    void EndWaypointReversePause();

    // Movement, turning, ground alignment and the attack-type switch (CreatureAiSystemMovement.cpp).
    void MoveWithRootMotion();
    void MoveWithAgentSpeed();
    void AlignToSurface();
    void UpdateAlignment();
    void RotateTowardsTarget();
    // How far the creature must turn toward the point, less its pitch.
    float GetAngleToTarget();
    float GetLookAtAngle();
    float GetSteeringAngle();
    void UpdateAttackTypeSwitch();
    void ResetAttackTypeSwitchCooldown();

    // The one way a creature is hurt (CreatureAiSystemDamage.cpp): the reaction to the attacker, block,
    // hit effect and reaction, the low-health flee and the way into death. A null attacker is allowed;
    // attackerType is empty when the caller does not know what attacks.
    void Damage(int32_t amount, std::optional<TargetType> attackerType, engine::Transform* attacker, int32_t deathForce,
                bool critical);
    // A creature's damage number at its aim point, unless the combat-text settings leave creatures out.
    void ShowDamageText(int32_t amount, bool critical);

    // Rolls attackDamage and criticalHit for the attack in progress (CreatureAiSystemAttacks.cpp).
    void SelectNextAttack();
    // The moment of impact or release of the attack animation: a melee hit or the current ability.
    void AttackAnimationEvent();
    // Releases currentAbility: a projectile, a heal now or over time (with its cooldown), or a
    // summoned follower while fewer than maxSummoned live; a release that cannot happen (no list, on
    // cooldown, nothing spawned) only clears rangedAbilityPending.
    void CreateProjectileAttack();
    // One melee hit on currentTarget, when it is within reach, height and angle.
    void MeleeDamage();
    // A whole percentage roll against criticalHitChance (a roll of 0 always passes).
    bool RollPercentChance();
    // Makes `other` this creature's follower: after 0.1 s revived, following and fighting beside
    // it; its agent moves again 0.8 s later. Ends when `other` is gone.
    engine::Coroutine RecruitFollower(CreatureAiSystem* other);

    // The projectile release of the current ability (CreatureAiSystemProjectiles.cpp): spawn, launch
    // effect and sound, the asset's values with the projectile's own critical roll, the hand-over.
    void LaunchProjectile(const CreatureAiPreset& ability);
    // Hands the launch situation (owner, target, angle test, launch direction) to the object's
    // ThrownProjectile, with a clean flight state; nothing for an object without one.
    void SetupProjectile(engine::GameObject* projectile);
    // Copies the asset's launch values and decides the projectile's critical hit and damage.
    void ApplyPresetToProjectile(ThrownProjectile* projectile, const CreatureAiPreset& preset);

    // Names of the operations invoked by name.
    static constexpr std::string_view ClearWaypointWaitCall = "ClearWaypointWait";
    static constexpr std::string_view EndWaypointReversePauseCall = "EndWaypointReversePause";
    static constexpr std::string_view ResetAttackTypeSwitchCooldownCall = "ResetAttackTypeSwitchCooldown";

    // Parent of every creature's pooled effects and projectiles; made by the first creature set-up.
    static inline engine::Ref<engine::GameObject> sharedPoolParent;
    static inline engine::ResetWithRuntime sharedPoolParentReset_{sharedPoolParent};
    // The combat-text root made by the first combat-text set-up, shared with the text manager.
    static inline engine::Ref<engine::GameObject> sharedCombatTextObject;
    static inline engine::ResetWithRuntime sharedCombatTextObjectReset_{sharedCombatTextObject};

private:
    engine::Coroutine RecruitFollowerRoutine(engine::Ref<CreatureAiSystem> other);
    // The summon release of CreateProjectileAttack (CreatureAiSystemSummon.cpp).
    void ReleaseSummon(const CreatureAiPreset& ability);
    float AngleToPoint(const engine::Vector3& point) const;
    float Pitch() const;
    // Ray down from just above the creature against groundLayers: surfaceNormal, clamped.
    void SampleGround();
    void PlayTurnAnimation();
    // The idle index as the wandering writes it: 1..idleAnimationCount unless fixed.
    void WriteIdleIndex();
};

} // namespace lh::creatures
