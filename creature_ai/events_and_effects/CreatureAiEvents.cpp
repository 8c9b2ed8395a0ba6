// The creature's command component: its link to the settings record, kind, confidence and kill.
#include "creature_ai/events_and_effects/CreatureAiEvents.h"

#include "creature_ai/core/CreatureAiSystem.h"

namespace lh::creatures {

void CreatureAiEvents::Awake() { system = GetComponent<CreatureAiSystem>(); }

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
