// One teleport of the hub player within its scene, queued on the player's next frame: the pose
// set with the character controller off, the player held for a tenth of a second (unscaled), the
// companion brought along and the teleport message raised.
#pragma once

#include "hub/player/PlayerController.h"
#include "platform/events/Action.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

#include <string_view>

namespace lh {

struct PlayerTeleport {
    static constexpr std::string_view TeleportMessage = "PlayerTeleported";
    static constexpr float HoldSeconds = 0.1f;
    static constexpr float CompanionOffset = 2.f; // along world x from the destination

    engine::Ref<PlayerController> Player;
    engine::Ref<engine::Transform> Destination;
    // Made once per teleport and handed to the delayed call.
    engine::Action<> Reenable;

    // A teleport of the current hub player (GameManager's) to `destination`.
    static PlayerTeleport Of(engine::Transform* destination);
    // False, and nothing moved, when the player or the destination is gone.
    bool Run() const;
};

} // namespace lh
