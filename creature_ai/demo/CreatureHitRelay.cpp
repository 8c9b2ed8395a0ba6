// The demo player's health as creatures hurt it.
#include "creature_ai/demo/CreatureHitRelay.h"

namespace lh::creatures {

void CreatureHitRelay::Damage(int32_t amount) {
    health -= amount;
    onDamaged.Invoke();
    if (health <= 0) onDeath.Invoke();
}

} // namespace lh::creatures
