// The creature's scene-wired events.
#pragma once

#include "platform/events/UnityEvent.h"

namespace lh::creatures {

// The events carry no arguments: a listener learns that something happened, but not to whom or by
// how much. It has to read such details, for example the current health, from the creature itself.
struct CreatureEventSettings {
    engine::UnityEvent<> onDeathEvent;
    engine::UnityEvent<> onDamagedEvent;
    engine::UnityEvent<> onAttackHitEvent;
    engine::UnityEvent<> onCriticalHitEvent;
    engine::UnityEvent<> onAttackEvent;
    engine::UnityEvent<> onHealEvent;
    engine::UnityEvent<> onTimidCombatEntryEvent;
    engine::UnityEvent<> onDestinationReachedEvent;
    engine::UnityEvent<> onResetEvent;
    engine::UnityEvent<> onStartEvent;
    engine::UnityEvent<> onPlayerDetectedEvent;
    engine::UnityEvent<> onTargetFoundEvent;
    engine::UnityEvent<> onTargetKilled;
};

} // namespace lh::creatures
