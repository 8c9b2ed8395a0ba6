// The hub's flight buttons.
#include "lessons/InteractionPrompt.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "platform/object/GameObject.h"

namespace lh {

void InteractionPrompt::ToggleMode() {
    FlightMode* flight = FlightMode::Instance.get();
    if (!flight) return;
    if (!flight->Active)
        if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::GroundCheck);
    flight->Active = !flight->Active;
    for (engine::Button* button : {UpButton.get(), DownButton.get()})
        if (button) button->setInteractable(flight->Active);
    // The hover starts level, and the avatar's pose follows the switch.
    if (PlayerController* player = GameManager::CurrentPlayer()) {
        player->Velocity.y = 0.f;
        player->RefreshFlightAnimation();
    }
}

void InteractionPrompt::SetButtonsVisible(bool show) {
    const bool visible = show && IsAvailable;
    for (engine::Button* button : {UpButton.get(), DownButton.get(), ToggleButton.get()})
        if (button) button->gameObject()->SetActive(visible);
}

} // namespace lh
