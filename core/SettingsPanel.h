// The hub's settings panel. Here so far: the panel itself as the hub menu and the popups see it
// (open, close, its open state); the sliders and switches come with the rest of the panel.
#pragma once

#include "core/RootPanel.h"

namespace lh {

class SettingsPanel : public RootPanel<SettingsPanel> {
public:
    void Open() override;
    void Close() override;
};

} // namespace lh
