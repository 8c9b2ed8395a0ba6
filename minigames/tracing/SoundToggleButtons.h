// The puzzle's settings panel: two sliders used as music and effects switches, and the button that
// switches between tracing by fill and drawing free lines; every change applies at once and is stored.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace lh {

class SoundToggleButtons : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Slider> musicSlider;         // 1 on, 0 off
    engine::Ref<engine::Slider> effectsSlider;       // 1 on, 0 off
    engine::Ref<engine::Component> drawOptionButton; // its Image shows the option's sprite
    std::shared_ptr<engine::Sprite> drawOptionOnSprite;
    std::shared_ptr<engine::Sprite> drawOptionOffSprite;
    int drawOption = 0;

    // The sliders follow the mute states PathGameAudio took from the preferences.
    void Start() override;
    // Value-changed listeners: exactly 1 means on. Setting the slider back notifies only a real
    // change, so the chain stops after the second call.
    void OnMusicSlider(float value) { SetMusicMuted(value != 1.f); }
    void OnEffectsSlider(float value) { SetEffectsMuted(value != 1.f); }
    void SetMusicMuted(bool muted);
    void SetEffectsMuted(bool muted);
    void RefreshDrawOptionSprite();
    // Stores the flipped option and gives every registered set the matching draw mode.
    void ToggleDrawOption();
};

} // namespace lh
