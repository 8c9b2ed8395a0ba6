/*
 * Compares the current player's height with the scene's limits to switch the two flight buttons.
 */
#include "core/WorldHelper.h"

#include "core/GameManager.h"
#include "hub/player/PlayerController.h"

namespace lh {

void WorldHelper::UpdateFlightButtons(engine::Button* up, engine::Button* down) {
    PlayerController* player = GameManager::CurrentPlayer();
    if (!player || !up || !down) return;
    const float y = player->transform()->position().y;
    // Testing the button too makes the stop happen once: with MaxHeight 10, reaching 10 zeroes the
    // climb, and later calls there leave Velocity alone.
    if (y >= MaxHeight && up->interactable()) {
        up->setInteractable(false);
        player->Velocity.y = 0.f;
    }
    if (y <= MinHeight && down->interactable()) {
        down->setInteractable(false);
        player->Velocity.y = 0.f;
    }
    if (y < MaxHeight && !up->interactable()) up->setInteractable(true);
    if (y > MinHeight && !down->interactable()) down->setInteractable(true);
}

} // namespace lh
