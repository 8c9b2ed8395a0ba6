/*
 * Sets up a playable scene when there is no hub root. Start makes the player from the prefab,
 * finds it through PlayerController::Instance, moves it to this object's pose with its controls
 * off, and leaves a delayed call to switch them on again and bring the companion over. The
 * camera's rotation and the frame pacing are set at once, without waiting for that call.
 */
#include "core/StandaloneSceneStarter.h"

#include "core/CompanionSpawner.h"
#include "core/GameManager.h"
#include "hub/player/PlayerController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/Application.h"
#include "platform/tween/DOTween.h"

namespace lh {

void StandaloneSceneStarter::Start() {
    // With a hub root present nothing is done, so no second player is made and the frame settings
    // stay untouched.
    if (GameManager::Instance) return;
    if (!PlayerPrefab) {
        engine::Debug::LogError(NoPlayerPrefabLog);
        return;
    }
    engine::GameObject* made = engine::Instantiate(PlayerPrefab.get());
    made->setName(std::string(StandalonePlayerName));
    // Read after the copy is made, so that a player registering itself while being made is found;
    // if there is none, only the frame pacing below still applies.
    PlayerController* player = PlayerController::Instance.get();
    const engine::Vector3 position = transform()->position();
    const engine::Quaternion rotation = transform()->rotation();
    if (player) {
        // The character controller goes off before the move, because while enabled it can override
        // a position set directly on the transform.
        if (engine::CharacterController* controller = player->Controller()) controller->setEnabled(false);
        player->transform()->SetPositionAndRotation(position, rotation);
        player->setEnabled(false);
        // The player may be destroyed during the delay; the held reference is checked again before
        // use.
        engine::Ref<PlayerController> held(player);
        // The closing true makes the delay ignore the time scale, so a paused or slowed game still
        // releases the player on time.
        engine::DOVirtual::DelayedCall(
            ReleaseDelay,
            [held, position] {
                PlayerController* p = held.get();
                if (!p) return;
                p->setEnabled(true);
                if (engine::CharacterController* controller = p->Controller()) controller->setEnabled(true);
                // The position was copied when the call was set up, so this object need not exist
                // any more; from (3, 0, 5) the companion goes to (5, 0, 5).
                if (CompanionSpawner* spawner = CompanionSpawner::Instance.get())
                    spawner->WarpCompanion(position + engine::Vector3(CompanionOffsetX, 0.f, 0.f));
            },
            true);
        // The camera takes the player's rotation once, here; its position is not changed.
        if (engine::Camera* camera = engine::Camera::main())
            camera->transform()->setRotation(player->transform()->rotation());
    }
    engine::Application::setTargetFrameRate(TargetFrameRate);
    engine::QualitySettings::setVSyncCount(VSyncCount);
}

} // namespace lh
