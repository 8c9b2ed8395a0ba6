// A hub object that plays a video in the hub menu's video screen, with the video music.
#pragma once

#include "hub/interactables/HubInteractable.h"

#include <string>

namespace lh {

class VideoInteractable : public HubInteractable {
public:
    std::string VideoKey;

    // Not while the video screen shows: a second tap during a video does nothing.
    bool CanInteract() const override;
    void Interact() override;
};

} // namespace lh
