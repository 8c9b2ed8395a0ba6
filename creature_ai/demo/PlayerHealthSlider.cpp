/*
 * Finds the relay on its own object and the slider by name at the start, then copies the health
 * across each frame.
 */
#include "creature_ai/demo/PlayerHealthSlider.h"

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Slider.h"

namespace lh::creatures {

void PlayerHealthSlider::Start() {
    if (auto* relay = GetComponent<CreatureHitRelay>()) hitRelay = relay;
    if (engine::GameObject* bar = engine::GameObject::Find(CreatureTexts::PlayerSliderObjectName))
        healthSlider = bar->GetComponent<engine::Slider>();
}

void PlayerHealthSlider::Update() {
    if (!healthSlider || !hitRelay) return;
    // Health 75 becomes 0.75, so a slider range of 0 to 1 is full at 100.
    healthSlider->setValue(static_cast<float>(hitRelay->health) / 100.f);
}

} // namespace lh::creatures
