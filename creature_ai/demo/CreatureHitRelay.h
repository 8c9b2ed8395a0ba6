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
    engine::UnityEvent<> onDeath;
    int32_t maxHealth = 0; // the health at start; the regeneration ceiling

    // A creature's hit through the player's damage bridge; every hit at or below 0 raises onDeath
    // again, and health is not clamped.
    void Damage(int32_t amount);
};

} // namespace lh::creatures
