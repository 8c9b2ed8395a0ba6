/*
 * Passes a tab toggle's switch-on to the live inventory screen; a switch-off is ignored.
 */
#include "core/OptionTabToggle.h"

#include "lessons/InventoryScreen.h"

namespace lh {

void OptionTabToggle::OnToggleChanged(bool on) {
    if (!on) return;
    if (InventoryScreen* screen = InventoryScreen::Instance.get()) screen->SelectTab(TabIndex);
}

} // namespace lh
