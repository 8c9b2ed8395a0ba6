// A plain target's health: the hit, its end as a target, and the killer's next search.
#include "creature_ai/events_and_effects/TargetHealth.h"

#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void TargetHealth::Awake() {
    // The name has to be the one TakeHit passes to Invoke for the delayed search.
    RegisterMessage(std::string(RetargetMethodName), [this] { RetargetAttacker(); });
}

void TargetHealth::TakeHit(int32_t amount, engine::Transform* attacker) {
    // Health is not held at 0: a hit of 60 on 50 leaves -10.
    health -= amount;
    if (health > 0) return;
    engine::Debug::Log(std::string(DestroyedLog) + gameObject()->name());
    gameObject()->setLayer(0);
    gameObject()->setTag(std::string(CreatureTexts::NeutralTag));
    if (!attacker) return;
    // Only a live creature can look for its next target.
    CreatureAiSystem* killer = attacker->GetComponent<CreatureAiSystem>();
    if (!killer) return;
    // Kept for RetargetAttacker, which runs later and so checks again that the killer and its
    // detection still exist.
    lastAttacker = killer;
    // Stored at the hit, before the delayed search, while currentTarget is still what the killer
    // held at that moment.
    if (CreatureDetection* detection = killer->detection.get()) detection->previousLookTarget = killer->currentTarget;
    Invoke(RetargetMethodName, 0.75f);
}

void TargetHealth::Damage(int32_t amount, engine::Transform* attacker, bool critical) {
    TakeHit(amount, attacker);
    if (CombatTextManager* texts = CombatTextManager::Instance.get()) {
        engine::Transform* self = transform();
        // Half the y scale above the position: a scale of 2 puts the text 1 unit higher. The hit
        // that ends the target shows its text too, as TakeHit has only returned early.
        texts->CreateCombatTextAtPosition(
            amount, self->position() + engine::Vector3{0.f, self->localScale().y * 0.5f, 0.f}, critical, false, false);
    }
}

void TargetHealth::ApplyDamage(int32_t amount, engine::Transform* attacker) { TakeHit(amount, attacker); }

void TargetHealth::RetargetAttacker() {
    CreatureAiSystem* killer = lastAttacker.get();
    if (killer && killer->detection) killer->detection->SearchForTarget();
}

} // namespace lh::creatures
