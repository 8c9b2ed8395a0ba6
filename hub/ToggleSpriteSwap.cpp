/*
 * Follows the toggle on its own object: a change swaps the sprites first and then reaches the
 * subclass through OnToggled. Start makes the same two calls for a toggle that is already on, and
 * does nothing without a toggle.
 */
#include "hub/ToggleSpriteSwap.h"
#include "platform/object/GameObject.h"

namespace lh {

void ToggleSpriteSwap::Start() {
    toggle_ = GetComponent<engine::Toggle>();
    engine::Toggle* toggle = toggle_.get();
    if (!toggle) return;
    toggle->onValueChanged.AddListener(engine::Action<bool>(this, &ToggleSpriteSwap::OnValueChanged));
    if (toggle->isOn()) {
        Show(true);
        OnToggled(true);
    }
}

void ToggleSpriteSwap::OnValueChanged(bool on) {
    Show(on);
    OnToggled(on);
}

void ToggleSpriteSwap::Show(bool on) {
    if (engine::Image* first = FirstImage.get()) first->sprite = on ? FirstOnSprite : FirstOffSprite;
    if (engine::Image* second = SecondImage.get()) second->sprite = on ? SecondOnSprite : SecondOffSprite;
}

} // namespace lh
