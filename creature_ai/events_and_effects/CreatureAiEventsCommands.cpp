// The creature's commands for its state, targets, attacks, movement, waypoints and health.
#include <string>
#include <utility>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

// Carries out the commands that steer one creature by writing to its settings record and, where
// something must happen at once, calling its agent, detection or behaviour component. Commands
// that start a fight or a flight store the target and the related state first and call EnterCombat
// last. The commands that leave combat do nothing on a dead creature. Movement commands drive the
// agent, and the rest mostly store values. Without a system each command returns with no effect.
void CreatureAiEvents::SetWanderType(WanderType type) {
    if (system) system->wanderType = type;
}

void CreatureAiEvents::SetFollowPosition(engine::Vector3 point) {
    if (!system) return;
    engine::GameObject* marker = engine::GameObject::Create(system->creatureName + std::string(FollowMarkerSuffix));
    // The marker is placed before it is handed over, so SetFollowTarget receives it already at the
    // point.
    marker->transform()->setPosition(point);
    SetFollowTarget(marker->transform());
}

void CreatureAiEvents::BecomeCompanion(engine::Transform* leader) {
    CreatureAiSystem* s = system.get();
    if (!s || s->behaviourKind != BehaviourKind::Cautious ||
        (s->confidence != Confidence::Steady && s->confidence != Confidence::Fearless))
        return;
    s->currentTarget = nullptr;
    s->combatState = 0;
    // The start kind changes as well; otherwise a return to the default state would make the
    // creature cautious again.
    s->behaviourKind = s->startBehaviour = BehaviourKind::Companion;
    s->moveRun = 1;
    s->moveRunBase = 1;
    // UpdateLookAt runs the obstacle probe only when this is 1, so a companion goes without it.
    s->avoidObstacles = 0;
    s->followTarget = leader;
}

void CreatureAiEvents::FleeFrom(engine::Transform* threat) {
    if (!system) return;
    if (!threat) {
        engine::Debug::Log(NoThreatLog);
        return;
    }
    // Kind and confidence are set before EnterCombat, so that combat begins with a timid creature.
    // Both calls also overwrite the start values, so the creature stays timid after the flight.
    ChangeBehaviour(BehaviourKind::Cautious);
    ChangeConfidence(Confidence::Timid);
    system->currentTarget = threat;
    if (system->detection) system->detection->RecordTarget(threat, true);
    if (system->agent) system->agent->ResetPath();
    if (system->behaviour) system->behaviour->EnterCombat();
}

void CreatureAiEvents::AttackTarget(engine::Transform* target) {
    CreatureAiSystem* s = system.get();
    if (!s) return;
    if (!target) {
        engine::Debug::Log(NoAttackTargetLog);
        return;
    }
    if (s->confidence == Confidence::Timid) return;
    s->currentTarget = target;
    if (s->detection) s->detection->RecordTarget(target, true);
    if (engine::NavMeshAgent* agent = s->agent.get()) {
        // The reset has to come before SetDestination; the other way round it would throw away the
        // path to the target.
        agent->ResetPath();
        agent->setStoppingDistance(s->attackDistance);
        agent->SetDestination(target->position());
    }
    // Written after RecordTarget, so this value stands over anything set there. With the same
    // transform at both ends of the blend in OnAnimatorIK, the head does not swing over from an
    // older target.
    if (s->detection) s->detection->previousLookTarget = target;
    s->chaseLimit = 2000;
    if (s->behaviour) s->behaviour->EnterCombat();
}

void CreatureAiEvents::ClearTarget(std::optional<bool> clearFollowTarget) {
    // An empty optional leaves everything alone, false clears the targets but keeps the leader,
    // and true clears both. The command itself does not touch combatState, so it is no substitute
    // for LeaveCombat.
    if (!system || !clearFollowTarget) return;
    if (*clearFollowTarget) system->followTarget = nullptr;
    system->currentTarget = nullptr;
    system->detectedTargets.clear();
    system->detectedObjects.clear();
    system->targetSystem = nullptr;
}

void CreatureAiEvents::LeaveCombat() {
    if (!system || system->dead) return;
    if (system->agent) system->agent->ResetPath();
    if (system->behaviour) system->behaviour->DefaultState();
    // Set after DefaultState and outside its check, so the creature ends out of combat even
    // without a behaviour component.
    system->combatState = 0;
}

// The combat exit may refill health and restarts wandering; on a corpse that would undo the death its
// attackers look for (health below 1), so the three exit commands leave a dead creature alone.
void CreatureAiEvents::ReturnToDefaultState() {
    if (!system || system->dead) return;
    if (system->behaviour) system->behaviour->DefaultState();
}

void CreatureAiEvents::ReturnToStart() {
    if (!system || system->dead) return;
    // The flag is up during the whole delay and is already set when the exit runs.
    // ReturnToDefaultState tests for death again, which covers a creature that dies within that
    // 0.1 s.
    system->returningToStart = true;
    Invoke(ReturnToDefaultStateCall, 0.1f);
}

void CreatureAiEvents::SearchForTarget() {
    if (!system || !system->detection) return;
    system->detection->SearchForTarget();
    // Passes on whatever the search left in currentTarget, null included.
    system->detection->ChangeTarget(system->currentTarget.get());
}

void CreatureAiEvents::SearchForRandomTarget() {
    if (!system || !system->detection) return;
    // Raised before the search so that it is set while the search runs; it is not lowered here.
    system->detection->randomTargetPending = true;
    SearchForTarget();
}

// Returns the stored distance and measures nothing, so it is as old as the last update. Without a
// system it is 0, which a caller can't tell from a target at zero distance.
float CreatureAiEvents::GetDistanceToTarget() const { return system ? system->distanceToTarget : 0.f; }

void CreatureAiEvents::SetAttackDelay(int32_t min, int32_t max) {
    if (!system) return;
    system->attackDelayMin = min;
    system->attackDelayMax = max;
}

void CreatureAiEvents::SetMeleeAttackDamage(int32_t row, int32_t min, int32_t max) {
    if (!system) return;
    // With three attacks, rows 1 to 3 are valid and become indexes 0 to 2. The ability rows below
    // count from 0 instead.
    if (row < 1 || row > static_cast<int32_t>(system->meleeAttacks.size())) {
        engine::Debug::LogWarning(std::string(RowOutsideLog) + std::to_string(row));
        return;
    }
    AttackVariant& attack = system->meleeAttacks[static_cast<size_t>(row - 1)];
    attack.minDamage = min;
    attack.maxDamage = max;
}

void CreatureAiEvents::SetAbilityRow(std::vector<AbilityVariant>& rows, int32_t row,
                                     std::shared_ptr<engine::Object> ability) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) {
        engine::Debug::LogWarning(std::string(RowOutsideLog) + std::to_string(row));
        return;
    }
    auto preset = std::dynamic_pointer_cast<CreatureAiPreset>(std::move(ability));
    if (!preset) engine::Debug::LogWarning(std::string(NotAnAbilityLog) + std::to_string(row));
    // The row is written even when the cast fails, so passing null or another kind of object
    // removes the old ability. Only a row outside the list leaves the entries as they were.
    rows[static_cast<size_t>(row)].ability = std::move(preset);
}

void CreatureAiEvents::SetRangedAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability) {
    if (system) SetAbilityRow(system->rangedAbilities, row, std::move(ability));
}

void CreatureAiEvents::SetLowHealthAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability) {
    if (system) SetAbilityRow(system->lowHealthAbilities, row, std::move(ability));
}

void CreatureAiEvents::SetSummonAbilityObject(int32_t row, std::shared_ptr<engine::Object> ability) {
    if (system) SetAbilityRow(system->summonAbilities, row, std::move(ability));
}

void CreatureAiEvents::StopMovement() {
    // The agent halts but keeps its path, so ResumeMovement lets it walk on to the same
    // destination.
    if (system && system->agent) system->agent->setIsStopped(true);
}

void CreatureAiEvents::ResumeMovement() {
    if (system && system->agent) system->agent->setIsStopped(false);
}

void CreatureAiEvents::MoveToPosition(engine::Vector3 point) {
    CreatureAiSystem* s = system.get();
    if (!s) return;
    s->destinationReached = false;
    if (s->agent) s->agent->SetDestination(point);
    s->fixedDestination = point;
    if (s->animator) s->animator->SetBool(CreatureTexts::WanderParam, false);
    // This is the same field the wander origin commands set, so the destination also becomes the
    // creature's new origin.
    s->startPosition = point;
}

void CreatureAiEvents::MoveTo(engine::Transform* destination) {
    // The position is read once; a destination that moves afterwards is not followed.
    if (destination) MoveToPosition(destination->position());
}

void CreatureAiEvents::SetWanderOrigin(engine::Transform* origin) {
    if (!system || !origin) return;
    // Choosing an origin also switches the wander type to Dynamic, while SetWanderOriginHere
    // leaves the type as it is.
    system->wanderType = WanderType::Dynamic;
    system->startPosition = origin->position();
}

void CreatureAiEvents::SetWanderOriginHere() {
    if (system) system->startPosition = transform()->position();
}

void CreatureAiEvents::AddWaypoint(engine::Transform* point) {
    // Stores the position and not the transform, so moving or destroying the object later does not
    // change the route.
    if (system && point) system->waypoints.push_back(point->position());
}

void CreatureAiEvents::RemoveWaypoint(int32_t index) {
    if (!system) return;
    if (index < 0 || index >= static_cast<int32_t>(system->waypoints.size())) {
        engine::Debug::LogWarning(std::string(RowOutsideLog) + std::to_string(index));
        return;
    }
    // Later waypoints move down by one: removing index 1 of four turns the old 2 and 3 into 1 and
    // 2, so indexes a caller has remembered must be adjusted.
    system->waypoints.erase(system->waypoints.begin() + index);
}

void CreatureAiEvents::SetHealth(int32_t max, int32_t current) {
    if (!system) return;
    system->maxHealth = max;
    system->health = current;
}

void CreatureAiEvents::RestoreHealth() {
    if (system) system->health = system->maxHealth;
}

namespace {

// Walks from the bar to the child and, if a second name is given, on to the grandchild. A missing
// bar, child, grandchild or Image gives null, which lets the colour commands skip that part.
engine::Image* ImageAt(engine::GameObject* bar, std::string_view child, std::string_view grandchild = {}) {
    engine::Transform* t = bar ? bar->transform()->Find(child) : nullptr;
    if (t && !grandchild.empty()) t = t->Find(grandchild);
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

} // namespace

void CreatureAiEvents::SetHealthBarColor(engine::Color color) {
    if (!system || system->showHealthBar != 1) return;
    if (engine::Image* image = ImageAt(system->healthBarObject.get(), HealthBarChildName)) image->color = color;
}

void CreatureAiEvents::SetHealthBarColors(engine::Color color) {
    if (!system || system->showHealthBar != 1) return;
    engine::GameObject* bar = system->healthBarObject.get();
    if (engine::Image* fill = ImageAt(bar, HealthBarChildName, HealthBarGrandchildName)) fill->color = color;
    // The passed colour goes to the fill only. The frame gets the stored second colour, which also
    // replaces a colour set earlier through SetHealthBarColor.
    if (engine::Image* frame = ImageAt(bar, HealthBarChildName)) frame->color = system->healthBarColor2;
}

void CreatureAiEvents::SetNameTextColor(engine::Color color) {
    if (!system || system->showHealthBar != 1 || system->showNameText != 1) return;
    if (system->healthBarNameText) system->healthBarNameText->color = color;
}

void CreatureAiEvents::SetNameText(std::string text) {
    // Both switches must be on. A text given while either is off is dropped and does not appear
    // when the name is shown later.
    if (!system || system->showHealthBar != 1 || system->showNameText != 1) return;
    if (system->healthBarNameText) system->healthBarNameText->setText(std::move(text));
}

} // namespace lh::creatures
