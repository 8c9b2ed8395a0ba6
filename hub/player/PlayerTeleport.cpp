/*
 * Builds and carries out one move of the hub player. Of captures the player, the destination and
 * the action that re-enables the player; Run may execute later, so it resolves both references
 * again before it touches anything. After a successful Run the player component stays disabled
 * until the delayed action fires.
 */
#include "hub/player/PlayerTeleport.h"

#include "core/CompanionSpawner.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "platform/math/Vector3.h"
#include "platform/tween/DOTween.h"

namespace lh {

PlayerTeleport PlayerTeleport::Of(engine::Transform* destination) {
    PlayerTeleport teleport;
    teleport.Player = GameManager::CurrentPlayer();
    teleport.Destination = destination;
    engine::Ref<PlayerController> player = teleport.Player;
    // Holds a Ref, not a raw pointer, so a player destroyed during the hold is skipped when the
    // delayed call fires.
    teleport.Reenable = engine::Action<>([player] {
        if (PlayerController* p = player.get()) p->setEnabled(true);
    });
    return teleport;
}

bool PlayerTeleport::Run() const {
    PlayerController* player = Player.get();
    engine::Transform* destination = Destination.get();
    if (!player || !destination) return false;
    engine::CharacterController* controller = player->Controller();
    if (controller) controller->setEnabled(false);
    player->transform()->SetPositionAndRotation(destination->position(), destination->rotation());
    if (controller) controller->setEnabled(true);
    player->setEnabled(false);
    if (CompanionSpawner* spawner = CompanionSpawner::Instance.get())
        spawner->WarpCompanion(destination->position() + engine::Vector3::right() * CompanionOffset);
    // The hold runs on unscaled time, so it ends even while the time scale is zero.
    engine::DOVirtual::DelayedCall(HoldSeconds, Reenable, true);
    GameSignals::Message->Raise(std::string(TeleportMessage));
    return true;
}

} // namespace lh
