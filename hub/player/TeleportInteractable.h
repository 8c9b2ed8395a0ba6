// A trigger volume that moves the player to a destination within the scene when something on its
// layers enters, with the companion, and raises the teleport message; the move waits for the
// player's next frame.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"

#include <string_view>

namespace lh {

struct PlayerTeleport;

class TeleportInteractable : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    static constexpr std::string_view NoDestinationLog = "Teleport without a destination: no teleport from ";

    engine::Ref<engine::Transform> Destination;
    engine::LayerMask Layers;

    void OnTriggerEnter(engine::Collider* other) override;

    static void Teleport(const PlayerTeleport& teleport);
};

} // namespace lh
