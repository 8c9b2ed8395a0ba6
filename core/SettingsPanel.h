// The hub's settings panel: music and sound volume sliders (0..10, each with an on/off look), quit
// and restart; the player stands still while it is open. The slider values are not stored.
#pragma once

#include "core/RootPanel.h"
#include "hub/BehaviourSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace lh {

class SettingsPanel : public RootPanel<SettingsPanel> {
public:
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SfxSlider;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<BehaviourSwitch> MusicSwitch;
    engine::Ref<BehaviourSwitch> SfxSwitch;

    void Start() override;
    void Open() override;
    void Close() override;

    void OnMusicChanged(float value);
    void OnSfxChanged(float value);
};

} // namespace lh
