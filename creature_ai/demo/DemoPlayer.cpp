/*
 * Publishes the waking player as the static Instance and shows its hit relay's health on an image
 * found by name. The bar moves when UpdateHealthBar is called, not by itself.
 */
#include "creature_ai/demo/DemoPlayer.h"

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

namespace lh::creatures {

void DemoPlayer::Awake() {
    Instance = this;
    if (auto* relay = GetComponent<CreatureHitRelay>()) hitRelay = relay;
    if (engine::GameObject* bar = engine::GameObject::Find(CreatureTexts::PlayerHealthObjectName))
        healthImage = bar->GetComponent<engine::Image>();
}

void DemoPlayer::UpdateHealthBar() {
    if (!healthImage || !hitRelay) return;
    // A health of 45 gives a fill of 0.45.
    healthImage->setFillAmount(static_cast<float>(hitRelay->health) / 100.f);
}

} // namespace lh::creatures
