// A trigger volume of the hub that teleports the player to its destination when anything on its
// layers enters: the move waits for the player's next frame; the entry sounds at once, and short
// effects show on entry and exit. After the move the hub hears of it (PlayerTeleported).
#pragma once

#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"

#include <string_view>

namespace lh {

struct PlayerTeleport;

class TriggerZone : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    static constexpr float EffectSeconds = 1.f; // unscaled
    static constexpr std::string_view NoDestinationLog = "Trigger zone without a destination: no teleport from ";

    engine::Ref<engine::Transform> Destination;
    engine::LayerMask Layers{engine::LayerMask::Bit(31)};
    engine::Ref<engine::GameObject> EnterEffect;
    engine::Ref<engine::GameObject> ExitEffect;
    engine::Color GizmoColour{0.f, 0.f, 1.f, 0.3f};

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The queued move, then the relocation announced when anyone listens.
    static void TeleportPlayer(const PlayerTeleport& teleport);
    void HideEnterEffect();
    void HideExitEffect();

private:
    bool Counts(const engine::Collider* other) const;
};

} // namespace lh
