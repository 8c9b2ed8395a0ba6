// The hub's flight buttons.
#include "lessons/InteractionPrompt.h"

#include "core/AudioManager.h"
#include "hub/FlightMode.h"
#include "platform/object/GameObject.h"

namespace lh {

void InteractionPrompt::ToggleMode() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::GroundCheck);
    if (FlightMode* flight = FlightMode::Instance.get()) flight->Active = !flight->Active;
}

void InteractionPrompt::SetButtonsVisible(bool show) {
    const bool visible = show && IsAvailable;
    for (engine::Button* button : {UpButton.get(), DownButton.get(), ToggleButton.get()})
        if (button) button->gameObject()->SetActive(visible);
}

} // namespace lh
