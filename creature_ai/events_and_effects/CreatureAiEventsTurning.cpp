// Turning a creature in place toward or away from a transform or a point, then resuming after a wait.
#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// Turns a creature in place until it faces toward or away from something, then lets it move again.
// The four commands differ in what they pass to StartTurn, which halts the agent, replaces a
// running turn and starts TurnRoutine. The routine measures the remaining angle once a frame,
// rotates by a limited step and sets the turn animations. When the angle is small enough it waits
// and resumes movement; a wait of -1 leaves the creature stopped, for EndTurnTowards to release.
void CreatureAiEvents::TurnTowards(engine::Transform* target, int32_t waitSeconds) {
    StartTurn(target, engine::Vector3::zero(), waitSeconds, false);
}

void CreatureAiEvents::TurnAwayFrom(engine::Transform* target, int32_t waitSeconds) {
    StartTurn(target, engine::Vector3::zero(), waitSeconds, true);
}

// Passes the creature's own transform as the target, because the routine ends when its target is
// empty; the direction comes from the point.
void CreatureAiEvents::TurnTowardsPosition(engine::Vector3 point, int32_t waitSeconds) {
    StartTurn(transform(), point, waitSeconds, false);
}

void CreatureAiEvents::TurnAwayFromPosition(engine::Vector3 point, int32_t waitSeconds) {
    StartTurn(transform(), point, waitSeconds, true);
}

// Releases the stop but does not end the routine, which keeps turning the creature if it has not
// finished.
void CreatureAiEvents::EndTurnTowards() {
    if (!system) return;
    system->stopped = false;
    if (system->agent) system->agent->setIsStopped(false);
}

void CreatureAiEvents::StartTurn(engine::Transform* target, engine::Vector3 point, int32_t waitSeconds, bool away) {
    if (!system) return;
    system->stopped = true;
    if (system->agent) system->agent->setIsStopped(true);
    // Without this an older turn would keep rotating the creature against the new one, and its end
    // would release the stop set just above.
    if (turnRoutine) StopCoroutine(turnRoutine);
    engine::Ref<engine::Transform> toward(target);
    turnRoutine = StartCoroutine(TurnRoutine(toward, waitSeconds, point, away));
}

engine::Coroutine CreatureAiEvents::TurnRoutine(engine::Ref<engine::Transform> target, int32_t waitSeconds,
                                                engine::Vector3 point, bool away) {
    float groundTimer = 0.f;
    // Starts from a large angle so that a small one left by an earlier turn does not end this one
    // at once. The first pass normally replaces it with a measured angle.
    if (system) system->destinationAngle = 150.f;
    while (CreatureAiSystem* s = system.get()) {
        engine::Animator* animator = s->animator.get();
        engine::Transform* self = transform();
        // Facing it, or nothing left to face: stop turning, then resume after the wait.
        if (s->destinationAngle < s->turnAngleThresholdIdle || !target) {
            s->destinationAngle = 0.f;
            s->stopped = true;
            if (animator) {
                animator->SetBool(CreatureTexts::TurnParamA, false);
                animator->SetBool(CreatureTexts::TurnParamB, false);
            }
            // The creature stays stopped, with nothing here scheduled to resume it.
            if (waitSeconds == -1) co_return;
            co_await engine::WaitForSeconds{static_cast<float>(waitSeconds)};
            // The system may have gone during the wait, so it is looked up again.
            if (CreatureAiSystem* again = system.get()) {
                again->stopped = false;
                if (again->agent) again->agent->setIsStopped(false);
            }
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        if (animator) animator->SetFloat(CreatureTexts::SpeedParam, 0.f, 0.1f, dt);

        groundTimer += dt;
        // The timer restarts only after a usable hit, so a miss is tried again on the next frame
        // instead of after a full interval.
        if (groundTimer >= s->alignInterval && s->surfaceAlignment == 1) {
            engine::RaycastHit hit;
            // The ray starts 0.25 above the origin and runs 2 units down the creature's own axis,
            // not the world's. A hit on the creature itself is ignored.
            if (engine::Physics::Raycast(self->position() + self->up() * 0.25f, -self->up(), hit, 2.f,
                                         s->groundLayers.value) &&
                hit.transform() != self) {
                s->surfaceNormal = hit.normal;
                // Limits how far the body leans on steep ground: with a limit of 0.3, a normal x
                // of 0.5 becomes 0.3. The y part is left alone.
                s->surfaceNormal.x =
                    engine::Mathf::Clamp(s->surfaceNormal.x, -s->maxTiltComponent, s->maxTiltComponent);
                s->surfaceNormal.z =
                    engine::Mathf::Clamp(s->surfaceNormal.z, -s->maxTiltComponent, s->maxTiltComponent);
                groundTimer = 0.f;
            }
        }

        const engine::Vector3 from = self->position();
        // A zero point means the target is followed live, so a moving target is tracked from frame
        // to frame; another point stays fixed.
        const engine::Vector3 to = point == engine::Vector3::zero() ? target->position() : point;
        engine::Vector3 direction = away ? from - to : to - from;
        // Flattened so that the creature turns around the vertical and does not lean toward higher
        // or lower targets.
        direction.y = 0.f;

        const float angle = engine::Vector3::Angle(self->forward(), direction);
        if (s->surfaceAlignment == 1) {
            float pitch = self->rotation().eulerAngles().x;
            // Euler angles run from 0 to 360, so a pitch of 350 becomes -10. Its size is then
            // taken off the angle, since a tilted forward axis never lines up with a flat
            // direction: 40 degrees measured leaves 30.
            if (pitch > 180.f) pitch -= 360.f;
            s->destinationAngle = std::fabs(angle) - std::fabs(pitch);
        } else if (s->surfaceAlignment == 0) {
            s->destinationAngle = std::fabs(angle);
        }

        // This threshold decides whether to rotate in this frame; turnAngleThresholdIdle, tested
        // at the top of the loop, decides when the turn is over. The zero test protects
        // LookRotation, which needs a direction.
        const bool turning = s->destinationAngle >= s->turnAngleThreshold && direction != engine::Vector3::zero();
        if (turning && !s->playingAttack) {
            engine::Quaternion desired = engine::Quaternion::LookRotation(direction, engine::Vector3::up());
            // The tilt is multiplied on the left, so it applies in world space after the facing
            // has been set.
            if (s->surfaceAlignment == 1)
                desired = engine::Quaternion::FromToRotation(engine::Vector3::up(), s->surfaceNormal) * desired;
            // combatTurnSpeed is in degrees per second, and RotateTowards stops at the goal
            // instead of passing it.
            self->setRotation(engine::Quaternion::RotateTowards(self->rotation(), desired, s->combatTurnSpeed * dt));
        }
        if (turning && s->agentEnabled && animator) {
            const float side = engine::Vector3::Cross(self->forward(), direction.normalized()).y;
            // The cross product's y is positive for a direction to the right. On level ground it
            // is the sine of the angle: 30 degrees right gives 0.5, and with a threshold of 10 the
            // limit is 0.1, so side B is chosen.
            const float k = s->turnAngleThreshold * 0.01f;
            animator->SetBool(CreatureTexts::WanderParam, false);
            // A target straight behind turns toward the A side.
            animator->SetBool(CreatureTexts::TurnParamB, side > k);
            animator->SetBool(CreatureTexts::TurnParamA, !(side > k));
        }
        co_await engine::NextFrame{};
    }
}

} // namespace lh::creatures
