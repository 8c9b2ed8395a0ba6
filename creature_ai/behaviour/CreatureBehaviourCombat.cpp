// The kind routines: aggressive, cautious, fleeing and companion creatures in combat.
#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// Both vectors arrive as copies, so flattening them leaves the callers' positions alone. Height
// never counts: (0, 5, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = 0.f;
    b.y = 0.f;
    return engine::Vector3::Distance(a, b);
}

// The path refresh of the fighting routines: the line of attack every pathRefreshInterval.
void RefreshLineOfAttack(CreatureAiSystem& s) {
    // The timer also runs while the creature turns in place, so a refresh that fell due during the
    // turn happens in the first frame after it.
    s.pathRefreshTimer += engine::Time::deltaTime();
    if (!s.turningInPlace && s.pathRefreshTimer >= s.pathRefreshInterval) {
        if (s.detection) s.detection->UpdateLineOfAttack();
        s.pathRefreshTimer = 0.f;
    }
}

} // namespace

// Attack, chase limit, block and retreat start run in that order, and only outside a retreat and
// an attack clip. The kill checks come after them, because they read the target those steps may
// have dropped.
void CreatureBehaviour::AggressiveUpdate() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::Transform* self = transform();
    CreatureDetection* detection = s.detection.get();
    if (s.currentTarget) s.distanceToTarget = FlatDistance(s.currentTarget->position(), self->position());
    RefreshLineOfAttack(s);

    if (!s.retreating && s.agentEnabled && !s.playingAttack && s.currentTarget) {
        AttackState();
        // Origin 0 limits the flat distance to the target. Origin 1 limits how far the creature
        // has strayed from startPosition, with height included.
        if (s.chaseLimitOrigin == 0 && s.distanceToTarget > static_cast<float>(s.chaseLimit)) {
            DefaultState();
        } else if (s.chaseLimitOrigin == 1 &&
                   engine::Vector3::Distance(s.startPosition, self->position()) > static_cast<float>(s.chaseLimit)) {
            // Set before the combat exit so that the last line of this routine does not also raise
            // returningToDefault. ReturnToStart clears it when the walk ends.
            s.returningToStart = true;
            DefaultState();
        }
        // These also run in the frame the chase ended: without a target the retreat start searches.
        if (s.blockEnabled == 1) BlockStep();
        if (s.retreatMode != 0 && !s.playingAttack && !retreatCooldown) StartRetreat();
    }
    // Tested apart from the block above, so a retreat begun there takes its first step in the same
    // frame.
    if (s.retreating) RetreatStep();

    engine::Animator* animator = s.animator.get();
    // A dead creature can stay the target until the delayed search runs. targetDeathHandled keeps
    // the kill event and the Invoke from repeating in each of those frames.
    if (s.targetType == TargetType::Creature && !targetDeathHandled) {
        CreatureAiSystem* victim = s.targetSystem.get();
        if (victim && victim->health < 1 && !s.returningToDefault) {
            s.onTargetKilled.Invoke();
            if (detection) {
                detection->lookBlendTimer = 0.f;
                detection->previousLookTarget = victim->aimPoint;
            }
            // AttackState lets a melee attack through only up to meleeHitAngle, so with a limit
            // below 100 this value holds attacks back until the angle is measured again.
            s.destinationAngle = 100.f;
            // A trigger stays set until a transition uses it, so one left over would start a swing
            // at a target that is already dead.
            if (animator) animator->ResetTrigger(CreatureTexts::AttackParam);
            targetDeathHandled = true;
            Invoke(ResumeTargetSearchCall, 0.75f);
        }
    } else if (s.targetType == TargetType::Player) {
        // A player counts as lost when the target reference is empty, not by health. There is no
        // handled flag here: if the search finds nobody, the last line of the routine raises
        // returningToDefault, and that stops a repeat.
        if (!s.currentTarget && !s.returningToDefault) {
            s.onTargetKilled.Invoke();
            if (detection) {
                detection->previousLookTarget = s.currentTarget;
                detection->lookBlendTimer = 0.f;
            }
            s.destinationAngle = 100.f;
            if (animator) animator->ResetTrigger(CreatureTexts::AttackParam);
            if (detection) detection->SearchForTarget();
        }
    }

    // This flag shuts off both the approach and the attacks in AttackState, as well as the kill
    // checks above.
    if (!s.currentTarget && s.combatState == 1 && !s.returningToStart) s.returningToDefault = true;
}

void CreatureBehaviour::CautiousUpdate() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.currentTarget) {
        s.distanceToTarget = FlatDistance(s.currentTarget->position(), transform()->position());
        if (s.distanceToTarget > static_cast<float>(s.detectionRadius)) {
            DefaultState();
            s.warningTimer = 0.f;
        }
    }
    // Time adds up even without a target. After a combat exit above, it starts again from zero
    // with this frame's share.
    s.warningTimer += engine::Time::deltaTime();
    if (s.warningTimer >= static_cast<float>(s.cautiousSeconds)) {
        // From the next run on, the creature is handled by AggressiveUpdate.
        s.behaviourKind = BehaviourKind::Aggressive;
        s.warningTimer = 0.f;
    }
    // The timer was already zeroed above if cautiousSeconds had passed, so the warning needs a
    // value over 2. With 5, it plays just after 2 s and the creature turns aggressive at 5 s.
    // warningPlayed limits it to one showing.
    if (s.warningAnimation == 1 && !s.warningPlayed && s.warningTimer > 2.f) {
        if (s.animator) s.animator->SetTrigger(CreatureTexts::WarningParam);
        s.warningPlayed = true;
    }
}

void CreatureBehaviour::FleeUpdate() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (!s.currentTarget) return;
    engine::Transform* self = transform();
    s.distanceToTarget = FlatDistance(s.currentTarget->position(), self->position());
    FleeFromTarget();
    // startPosition has to move before DefaultState, since the wandering resumed there may start
    // from it.
    if (s.distanceToTarget > static_cast<float>(s.chaseLimit)) {
        // A dynamic wanderer settles where it fled to.
        if (s.wanderType == WanderType::Dynamic) s.startPosition = self->position() + self->forward() * 8.f;
        DefaultState();
    }
    if (s.targetType == TargetType::Creature && s.targetSystem && s.targetSystem->health <= 0 && s.detection) {
        s.detection->previousLookTarget = s.currentTarget;
        s.detection->SearchForTarget();
    }
}

void CreatureBehaviour::FleeFromTarget() {
    if (!system || !system->currentTarget || !system->agent) return;
    CreatureAiSystem& s = *system;
    engine::NavMeshAgent& agent = *s.agent;
    // Until the last point is nearly reached nothing changes, so the creature runs a steady line
    // instead of picking a new scattered point each frame.
    if (agent.remainingDistance() > s.waypointReachDistance) return;
    const engine::Vector3 self = transform()->position();
    // This vector points at the target, and the subtraction below turns it round. From the origin
    // with a target at (6, 0, 8) it is (0.6, 0, 0.8), which gives (-18, 0, -24) before the
    // scatter.
    const engine::Vector3 away = (s.currentTarget->position() - self).normalized();
    const engine::Vector3 scatter = engine::Random::insideUnitSphere();
    agent.SetDestination(
        {self.x - away.x * 30.f + scatter.x * 10.f, self.y, self.z - away.z * 30.f + scatter.z * 10.f});
}

void CreatureBehaviour::CompanionUpdate() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    CreatureDetection* detection = s.detection.get();

    // lastTarget is the candidate enemy. This branch returns whether or not it is adopted, so the
    // fight itself starts in the next frame.
    if (s.lastTarget && !s.currentTarget) {
        bool adopt = false;
        if (s.targetType != TargetType::Creature) {
            adopt = true;
        } else if (CreatureAiSystem* enemy = s.targetSystem.get()) {
            // Targets that are not creatures are adopted outright. A creature must be aggressive
            // or cautious; assist mode 0 then accepts it at once, mode 1 only once it is in combat
            // itself, and other modes refuse it.
            const bool fighter =
                enemy->behaviourKind == BehaviourKind::Aggressive || enemy->behaviourKind == BehaviourKind::Cautious;
            adopt = fighter && (s.companionAssistMode == 0 || (s.companionAssistMode == 1 && enemy->combatState == 1));
        }
        if (adopt) {
            if (s.agent) s.agent->setStoppingDistance(s.attackDistance);
            if (detection) detection->previousLookTarget = s.lastTarget;
            // The target is in place before EnterCombat runs, so combat does not begin without
            // one.
            s.currentTarget = s.lastTarget;
            EnterCombat();
        }
        return;
    }
    if (!s.currentTarget) {
        // The combatState test keeps an idle companion from running the combat exit every frame.
        if (s.combatState == 1 && !s.lastTarget) DefaultState();
        return;
    }

    RefreshLineOfAttack(s);
    if (!s.retreating && s.agentEnabled && !s.playingAttack && s.currentTarget) {
        // Measured only in this branch, so during a retreat distanceToTarget keeps its last value.
        // The chase limit here is counted from the target, and chaseLimitOrigin plays no part.
        s.distanceToTarget = FlatDistance(s.currentTarget->position(), transform()->position());
        AttackState();
        if (s.distanceToTarget > static_cast<float>(s.chaseLimit)) DefaultState();
        if (s.blockEnabled == 1) BlockStep();
        if (s.retreatMode != 0 && !s.playingAttack && !retreatCooldown) StartRetreat();
    }
    if (s.retreating) RetreatStep();
    // Companions search again at once: no wait, no handled flag.
    CreatureAiSystem* victim = s.targetSystem.get();
    if (s.targetType == TargetType::Creature && victim && victim->health <= 0 && !s.returningToDefault) {
        s.onTargetKilled.Invoke();
        s.destinationAngle = 100.f;
        if (s.animator) s.animator->ResetTrigger(CreatureTexts::AttackParam);
        if (detection) {
            detection->previousLookTarget = victim->aimPoint;
            detection->SearchForTarget();
        }
    }
}

} // namespace lh::creatures
