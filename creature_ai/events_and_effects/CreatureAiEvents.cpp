// The creature's command component: set-up of its link to the settings record.
#include "creature_ai/events_and_effects/CreatureAiEvents.h"

#include "creature_ai/core/CreatureAiSystem.h"

namespace lh::creatures {

void CreatureAiEvents::Awake() { system = GetComponent<CreatureAiSystem>(); }

} // namespace lh::creatures
