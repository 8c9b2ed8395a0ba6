// The head look-at: the per-frame weight by range and angle (with the obstacle probe and the sight
// test that share its frame), and the IK pass that turns the head toward the blended look point.
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"
#include "platform/runtime/DebugDraw.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// Aims the creature's head in two cooperating steps. UpdateLookAt moves the shared lookWeight
// toward 1 or 0 by distance and angle, and OnAnimatorIK gives that weight to the Animator along
// with a look point. The IK pass slides from previousLookTarget to the current target and sets
// lookBlending meanwhile, which keeps the update from fading the weight out halfway. Points on a
// target are shifted down by a drop that grows with its distance.
engine::Vector3 Lowered(engine::Vector3 point, float drop) {
    point.y -= drop;
    return point;
}

} // namespace

// Each call covers a share of the remaining gap, so the weight eases out instead of moving
// linearly. With lookAtSpeed 2 and frames of 0.1 s the share is 0.2, and a weight rising from 0
// reads 0.2, 0.36, 0.488. The clamp makes a very long frame land on the goal at most.
void CreatureDetection::StepLookWeight(float toward) {
    CreatureAiSystem& s = *system;
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * s.lookAtSpeed);
    s.lookWeight = engine::Mathf::Lerp(s.lookWeight, toward, t);
}

// The drop is linear up to lookAtDistance and constant beyond it. With a range of 20, a point 5
// away and lookDropAtRange 0.4, the share is 0.25 and the drop 0.1. A negative lookDropAtRange
// raises the point instead.
float CreatureDetection::LookDrop(const engine::Vector3& point) const {
    const float d = engine::Vector3::Distance(point, transform()->position());
    if (d <= 0.f) return 0.f;
    const auto range = static_cast<float>(system->lookAtDistance);
    // A zero look range counts every distance as full range.
    const float share = range > 0.f ? engine::Mathf::Clamp01(d / range) : 1.f;
    return share * lookDropAtRange;
}

void CreatureDetection::UpdateLookAt() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    // The probe and the sight test stand before the lookAtEnabled return, so a creature with the
    // head look switched off still runs them.
    if (s.avoidObstacles == 1 && s.agent && s.agent->enabled() && s.combatState == 0) AvoidObstacleAhead();
    if (s.detectionMode == 1 && s.aiEnabledState == 1 && s.combatState == 0) CheckLineOfSight();
    if (s.lookAtEnabled != 1) return;

    const float dt = engine::Time::deltaTime();
    const auto range = static_cast<float>(s.lookAtDistance);
    const auto limit = static_cast<float>(s.lookAtAngleLimit);
    const engine::Vector3 own = transform()->position();
    if (s.currentTarget) {
        const float d = engine::Vector3::Distance(own, s.currentTarget->position());
        const float a = s.GetAngleToTarget();
        // lookDelay counts in units of lookAtSpeed, so passing 1 takes 1 / lookAtSpeed seconds,
        // half a second at speed 2. It also grows while the target is out of range, so a target
        // that steps in later may be looked at without a wait.
        if (!s.returningToDefault) lookDelay += dt * s.lookAtSpeed;
        if (d <= range && a <= limit) {
            if (lookDelay > 1.f) StepLookWeight(1.f);
        } else if (!lookBlending) {
            // The weight is held while a blend between two targets runs; fading here would drop
            // the head in the middle of the slide.
            StepLookWeight(0.f);
        }
    } else if (s.lookAtTarget) {
        const float d = engine::Vector3::Distance(own, s.lookAtTarget->position());
        const float a = s.GetLookAtAngle();
        // A plain look target has no delay: the weight starts to move in the same frame.
        StepLookWeight(d > range || a > limit ? 0.f : 1.f);
    } else {
        lookDelay += dt * s.lookAtSpeed;
        if (lookDelay > 1.f) StepLookWeight(0.f);
    }
}

void CreatureDetection::OnAnimatorIK(int /*layerIndex*/) {
    if (!system || system->lookAtEnabled != 1) return;
    CreatureAiSystem& s = *system;
    engine::Animator* animator = s.animator.get();
    if (!animator) return;
    const float w = s.lookWeight;
    const float dt = engine::Time::deltaTime();
    if (s.combatState == 0) animator->SetLookAtWeight(s.idleLookWeight * w, s.idleBodyWeight * w);
    else if (s.combatState == 1) animator->SetLookAtWeight(w, w * s.combatBodyWeight, w * s.combatHeadWeight);

    engine::Transform* target = s.currentTarget.get();
    engine::Transform* previous = previousLookTarget.get();
    engine::Transform* lookAt = s.lookAtTarget.get();
    const bool creatureTarget = s.targetType == TargetType::Creature;
    engine::Transform* aim = creatureTarget && s.targetSystem ? s.targetSystem->aimPoint.get() : nullptr;

    // The look point of the target, lowered (or raised) by how far away it stands.
    engine::Vector3 newPoint;
    if (target) {
        if (creatureTarget && aim) {
            newPoint = Lowered(aim->position(), LookDrop(target->position()));
        } else {
            // Without an aim point, half the target's vertical scale plus the offset stands in for
            // the height: scale 2 and offset 0.3 aim 1.3 above the pivot, before the drop.
            const engine::Vector3 raised =
                target->position() + engine::Vector3(0.f, target->localScale().y * 0.5f + s.lookHeightOffset, 0.f);
            newPoint = Lowered(raised, LookDrop(target->position()));
        }
    }
    engine::Vector3 oldPoint;
    if (previous) {
        oldPoint = Lowered(previous->position(), LookDrop(previous->position()));
        lastLookHeight = oldPoint.y;
    }
    // Dereferences lookAt without a test, so call it only where lookAt is known to be set.
    const auto raisedLookAt = [&] {
        return lookAt->position() + engine::Vector3(0.f, lookAt->localScale().y * 0.5f + s.lookHeightOffset, 0.f);
    };

    // For a Creature target the return to default ends the blend at once. For other target types
    // the blend goes on, but lookBlend stands still during the return.
    const bool blend = target && previous && s.combatState == 1 && (!creatureTarget || !s.returningToDefault);
    if (blend) {
        if (!s.returningToDefault) lookBlend += dt * s.lookAtSpeed;
        if (lookBlend > 1.f) {
            animator->SetLookAtPosition(newPoint);
            lookBlending = false;
        } else {
            // At lookBlend 0.25 the head looks a quarter of the way from the old point to the new
            // one. Once the value passes 1 the branch above follows the new point directly.
            animator->SetLookAtPosition(engine::Vector3::Lerp(oldPoint, newPoint, engine::Mathf::Clamp01(lookBlend)));
            lookBlending = true;
            // The blend restarts toward whichever target comes next.
            if (creatureTarget && s.targetSystem && s.targetSystem->health < 1) {
                lookBlend = 0.f;
                lookDelay = 0.f;
            }
        }
        if (s.debugLogEnabled == 1 && s.debugDrawLines == 1 && s.headTransform) {
            const engine::Vector3 head = s.headTransform->position();
            engine::DebugDraw::DrawLine(head, head + (newPoint - head), engine::Color(1.f, 0.922f, 0.016f, 1.f));
        }
    } else if (creatureTarget) {
        if (lookAt && s.behaviourKind != BehaviourKind::Companion) {
            if (!previous) {
                animator->SetLookAtPosition(raisedLookAt());
            } else {
                lookBlendTimer += dt;
                const engine::Vector3 p = previous->position();
                animator->SetLookAtPosition({p.x, lastLookHeight, p.z});
            }
        } else if (!lookAt && s.returningToDefault && aim) {
            const engine::Vector3 from = target ? target->position() : aim->position();
            animator->SetLookAtPosition(Lowered(aim->position(), LookDrop(from)));
        }
    }

    // From here on only the plain look target out of combat counts. A position set below replaces
    // the one set earlier in the same pass.
    if (!lookAt || s.combatState != 0) return;
    if (!previous) {
        animator->SetLookAtPosition(raisedLookAt());
        return;
    }
    lookBlend += dt * s.lookAtSpeed;
    if (lookBlend > 1.f) {
        // The slide is over. Dropping the previous target sends the next pass into the branch
        // above, which looks straight at lookAt.
        previousLookTarget = nullptr;
        return;
    }
    animator->SetLookAtPosition(
        engine::Vector3::Lerp(previous->position(), raisedLookAt(), engine::Mathf::Clamp01(lookBlend)));
}

} // namespace lh::creatures
