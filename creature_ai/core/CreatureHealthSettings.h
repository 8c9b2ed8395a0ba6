// The creature's health, damage, block and death settings and state.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class Prefab;
}

namespace lh::creatures {

struct CreatureHealthSettings {
    int32_t health = 0;
    int32_t maxHealth = 15;
    int32_t lastDamage = 0;
    float attackerAngle = 0.f;
    int32_t blockDamagePercent = 50;
    int32_t blockAngle = 75;
    int32_t notBlocking = 1; // 0 during the block step: only then is damage reduced
    int32_t reactToOtherAttackers = 1;
    int32_t hitsFromOtherAttacker = 0;
    int32_t hitsBeforeTargetSwitch = 5;
    int32_t targetSwitchMode = 0;
    int32_t lowHealthPercent = 10;
    int32_t deathForce = 0;
    int32_t meleeDeathForce = 200;
    int32_t deathType = 0; // 0 death animation, 1 ragdoll
    int32_t hitReactionsEnabled = 1;
    std::vector<std::shared_ptr<engine::Prefab>> hitEffects;
    int32_t hitEffectsDisabled = 1; // 0 = spawn hit effects
    float hitEffectLifetime = 3.f;
    engine::Vector3 hitEffectOffset;
    int32_t hitEffectAnchor = 1; // 0 the creature's position, 1 aimPoint
    bool skipNextHitEffect = false;
    int32_t healthRecovery = 2; // 1 refill at once, 2 regenerate
    float regenInterval = 1.f;
    int32_t regenAmount = 1;
    float regenTimer = 0.f;
};

} // namespace lh::creatures
