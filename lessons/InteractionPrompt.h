// The hub's flight buttons. Here so far: the mode toggle and the buttons' visibility that the hub
// menu drives; the climb and sink hold buttons and the ground check come with the rest of it.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

namespace lh {

class InteractionPrompt : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> UpButton;
    engine::Ref<engine::Button> DownButton;
    engine::Ref<engine::Button> ToggleButton;
    // Whether the learner may fly (the full prompt reads it from the profile's flags).
    bool IsAvailable = false;

    // Flips the avatar's flight mode.
    void ToggleMode();
    // The three buttons show exactly when `show` is true and flight is available.
    void SetButtonsVisible(bool show);
};

} // namespace lh
