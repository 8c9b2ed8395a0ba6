/*
 * Keeps health for the object it sits on and passes each hit along in a fixed order: health falls,
 * onDamaged fires, ClickMovePlayer reacts, and onDeath comes last.
 */
#include "creature_ai/demo/CreatureHitRelay.h"

#include "creature_ai/demo/ClickMovePlayer.h"
#include "platform/object/GameObject.h"

namespace lh::creatures {

// The starting health becomes the ceiling that ClickMovePlayer's regeneration compares against.
void CreatureHitRelay::Start() { maxHealth = health; }

void CreatureHitRelay::Damage(int32_t amount) {
    health -= amount;
    onDamaged.Invoke();
    if (auto* player = GetComponent<ClickMovePlayer>()) player->OnHit(amount);
    if (health <= 0) onDeath.Invoke();
}

void CreatureHitRelay::InvokeDeath() { onDeath.Invoke(); }

} // namespace lh::creatures
