// The creature's commands for its state, targets, movement and waypoints.
#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void CreatureAiEvents::SetWanderOriginHere() {
    if (system) system->startPosition = transform()->position();
}

void CreatureAiEvents::SetIdleIndex(int32_t index) {
    if (!system) return;
    system->fixedIdleAnimation = true;
    if (system->animator) system->animator->SetInteger(CreatureTexts::IdleIndexParam, index);
}

void CreatureAiEvents::ResumeRandomIdle() {
    if (system) system->fixedIdleAnimation = false;
}

} // namespace lh::creatures
