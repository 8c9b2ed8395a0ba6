// The player's end of creature damage: the hit relay, then the player-hit combat text.
#include "creature_ai/events_and_effects/TargetDamageBridge.h"

#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void TargetDamageBridge::Damage(int32_t amount, engine::Transform* /*attacker*/, CreatureAiSystem* /*attackerSystem*/,
                                bool critical) {
    ApplyDamage(amount);
    if (CombatTextManager* texts = CombatTextManager::Instance.get())
        texts->CreateCombatTextAtPosition(amount, transform()->position(), critical, false, true);
}

void TargetDamageBridge::ApplyDamage(int32_t amount) {
    if (CreatureHitRelay* relay = GetComponent<CreatureHitRelay>()) relay->Damage(amount);
}

} // namespace lh::creatures
