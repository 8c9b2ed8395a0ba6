/*
 * Filters trigger entries by layer and queues a PlayerTeleport in PlayerController::PendingAction,
 * whose action runs it later.
 */
#include "hub/player/TeleportInteractable.h"

#include "hub/player/PlayerController.h"
#include "hub/player/PlayerTeleport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace lh {

void TeleportInteractable::OnTriggerEnter(engine::Collider* other) {
    if (!other || !Layers.Contains(other->gameObject()->layer())) return;
    if (!Destination) {
        engine::Debug::LogWarning(std::string(NoDestinationLog) + gameObject()->name());
        return;
    }
    // The lambda owns its teleport, so player and destination are fixed at entry; changing
    // Destination afterwards does not redirect a queued move.
    PlayerController::PendingAction.Add(
        engine::Action<>([teleport = PlayerTeleport::Of(Destination.get())] { Teleport(teleport); }));
}

void TeleportInteractable::Teleport(const PlayerTeleport& teleport) { teleport.Run(); }

} // namespace lh
