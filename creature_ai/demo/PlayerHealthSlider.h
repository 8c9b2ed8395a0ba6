// Draws the demo player's health into a UI slider every frame, on the same fixed scale of 100.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Slider;
}

namespace lh::creatures {

class CreatureHitRelay;

class PlayerHealthSlider : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureHitRelay> hitRelay;
    engine::Ref<engine::Slider> healthSlider;

    void Start() override;
    void Update() override;
};

} // namespace lh::creatures
