// The avatar panel's tab toggle.
#include "exercises/ProfileTabButton.h"

#include "hub/avatar/ProfilePhotoPanel.h"

namespace lh {

void ProfileTabButton::OnToggled(bool on) {
    if (!on) return;
    if (ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get()) panel->ShowTab(TabIndex);
}

} // namespace lh
