/*
 * Waits the given seconds in a coroutine, then kills the creature through the CreatureAiEvents on
 * its object, or does nothing if it has none.
 */
#include "creature_ai/events_and_effects/SummonedLifetime.h"

#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/object/GameObject.h"

namespace lh::creatures {

void SummonedLifetime::Begin(int32_t seconds) {
    lifetime = seconds;
    StartCoroutine(Expire(seconds));
}

engine::Coroutine SummonedLifetime::Expire(int32_t seconds) {
    co_await engine::WaitForSeconds{static_cast<float>(seconds)};
    if (auto* events = GetComponent<CreatureAiEvents>()) events->Kill();
}

} // namespace lh::creatures
