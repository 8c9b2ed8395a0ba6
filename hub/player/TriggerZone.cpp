/*
 * Splits an entry in two: the teleport is queued through PlayerController::PendingAction, while
 * the sound and the enter effect start straight away. An exit only shows its own effect and needs
 * no destination. Delayed calls hide the effects, and the hide methods test the reference again
 * because the object may be gone by then.
 */
#include "hub/player/TriggerZone.h"

#include "core/AudioManager.h"
#include "core/SceneTransitionHub.h"
#include "hub/player/PlayerController.h"
#include "hub/player/PlayerTeleport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/DOTween.h"

namespace lh {

bool TriggerZone::Counts(const engine::Collider* other) const {
    return other && Layers.Contains(other->gameObject()->layer());
}

void TriggerZone::OnTriggerEnter(engine::Collider* other) {
    if (!Counts(other)) return;
    if (!Destination) {
        engine::Debug::LogWarning(std::string(NoDestinationLog) + gameObject()->name());
        return;
    }
    // Captures only the teleport and calls a static method, so the queued action does not depend
    // on the zone still existing.
    PlayerController::PendingAction.Add(
        engine::Action<>([teleport = PlayerTeleport::Of(Destination.get())] { TeleportPlayer(teleport); }));
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::TriggerZone);
    if (EnterEffect) {
        engine::DOVirtual::DelayedCall(EffectSeconds, engine::Action<>(this, &TriggerZone::HideEnterEffect), true);
        EnterEffect->SetActive(true);
    }
}

void TriggerZone::OnTriggerExit(engine::Collider* other) {
    if (!Counts(other) || !ExitEffect) return;
    ExitEffect->SetActive(true);
    engine::DOVirtual::DelayedCall(EffectSeconds, engine::Action<>(this, &TriggerZone::HideExitEffect), true);
}

void TriggerZone::TeleportPlayer(const PlayerTeleport& teleport) {
    // Run is false when the player or the destination has gone since the entry; no relocation is
    // announced then.
    if (!teleport.Run()) return;
    if (SceneTransitionHub::PlayerTeleported) SceneTransitionHub::PlayerTeleported.Raise();
}

void TriggerZone::HideEnterEffect() {
    if (EnterEffect) EnterEffect->SetActive(false);
}

void TriggerZone::HideExitEffect() {
    if (ExitEffect) ExitEffect->SetActive(false);
}

} // namespace lh
