/*
 * On Awake, hooks RaiseClicked to the button's click; without a button, nothing is hooked.
 */
#include "hub/ButtonClickRelay.h"

namespace lh {

void ButtonClickRelay::Awake() {
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>(this, &ButtonClickRelay::RaiseClicked));
}

} // namespace lh
