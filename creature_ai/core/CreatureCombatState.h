// The creature's behaviour kind, target and combat bookkeeping.
#pragma once

#include "creature_ai/core/CreatureEnums.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CreatureAiSystem;

// Shared by movement, projectile and summon code, which read the target and combat state here.
struct CreatureCombatState {
    BehaviourKind behaviourKind = BehaviourKind::Passive;
    Confidence confidence = Confidence::Steady;
    BehaviourKind startBehaviour = BehaviourKind::Passive;
    Confidence startConfidence = Confidence::Timid;
    int32_t combatState = 0; // 0 out of combat, 1 in combat
    AttackType attackType = AttackType::Melee;
    TargetType targetType = TargetType::Player;
    // May be empty even in combat, so it is tested before each use in turning, switching and
    // launching.
    engine::Ref<engine::Transform> currentTarget;
    engine::Ref<CreatureAiSystem> targetSystem;
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> lastTarget;
    // Tracked apart from currentTarget; recruitment sets both to the same object.
    engine::Ref<engine::Transform> lookAtTarget;
    engine::Ref<engine::Transform> lastAttacker;
    engine::Ref<CreatureAiSystem> summoner;
    bool dead = false;
    // Kept next to the agent reference, as an agent can exist while it is not enabled.
    bool agentEnabled = false;
    float frameTime = 0.f;
    // The previous state is what lets AlignToSurface recognise the first moving frame.
    bool isMoving = false;
    bool stopped = false;
    int32_t aiEnabledState = 1; // 0 while culled
    bool scanEnabled = false;
    bool returningToDefault = false;
    float returnToDefaultTimer = 0.f;
    int32_t returnToDefaultSeconds = 0;
    int32_t returnToDefaultMin = 1;
    int32_t returnToDefaultMax = 3;
    bool lineOfAttackBlocked = false;
    bool combatEnded = true;
};

} // namespace lh::creatures
