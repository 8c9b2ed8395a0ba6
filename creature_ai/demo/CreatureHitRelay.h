// The demo player's health: takes creature hits and raises its damaged and death events.
#pragma once

#include <cstdint>

#include "platform/events/UnityEvent.h"
#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class CreatureHitRelay : public engine::MonoBehaviour {
public:
    int32_t health = 100;
    engine::UnityEvent<> onDamaged;
    // Raised by every hit that leaves health at or below 0, again and again: health is not clamped.
    engine::UnityEvent<> onDeath;
    int32_t maxHealth = 0; // the health at start; the regeneration ceiling

    void Start() override;
    // A creature's melee hit or projectile, through the target-damage bridge; a ClickMovePlayer on the
    // same object hears every hit.
    void Damage(int32_t amount);
    void InvokeDeath();
};

} // namespace lh::creatures
