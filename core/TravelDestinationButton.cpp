/*
 * Keeps its panel hidden from the start and after each click; without a live travel menu, a click
 * only hides it.
 */
#include "core/TravelDestinationButton.h"

#include "lessons/TravelMenu.h"

namespace lh {

void TravelDestinationButton::Start() {
    Hide();
    if (Button) Button->onClick.AddListener(engine::Action<>(this, &TravelDestinationButton::OnClick));
}

void TravelDestinationButton::OnClick() {
    if (TravelMenu* menu = TravelMenu::Instance.get()) menu->TravelTo(Destination, 0);
    Hide();
}

} // namespace lh
