/*
 * Puts the player down after scene travel in two steps: the placement itself and a release 0.1 s
 * later. AfterLoad and AfterReturn store their arguments in a spawner and wrap it in an action, so
 * the pose getters run only when that action does. Both placements move the player with its
 * character controller switched off and leave the player disabled until the release. After a load
 * the release also ends the loading state, announces the arrival and saves.
 */
#include "core/PlayerSpawner.h"

#include "core/CompanionSpawner.h"
#include "core/GameSignals.h"
#include "hub/player/PlayerController.h"
#include "lessons/SceneId.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/StringUtil.h"
#include "platform/tween/DOTween.h"

#include <memory>
#include <string>

namespace lh {

engine::Action<> PlayerSpawner::AfterLoad(int sceneIndex, SceneTransitionHub::PositionGetter position,
                                          SceneTransitionHub::RotationGetter rotation, engine::Action<> onDone) {
    auto spawner = std::make_shared<PlayerSpawner>();
    spawner->SceneIndex = sceneIndex;
    spawner->GetPosition = std::move(position);
    spawner->GetRotation = std::move(rotation);
    spawner->OnDone = std::move(onDone);
    // The action's capture owns the spawner, so the stored getters and callback live as long as a
    // copy of the action does.
    return engine::Action<>([spawner] { spawner->PlaceAfterLoad(); });
}

engine::Action<> PlayerSpawner::AfterReturn(engine::Vector3 position, engine::Quaternion rotation,
                                            engine::Action<> onDone) {
    auto spawner = std::make_shared<PlayerSpawner>();
    spawner->Position = position;
    spawner->Rotation = rotation;
    spawner->OnDone = std::move(onDone);
    return engine::Action<>([spawner] { spawner->PlaceAfterReturn(); });
}

void PlayerSpawner::PlaceAfterLoad() const {
    const std::string sceneName(SceneIds::NameOf(SceneIndex).value_or(""));
    GameSignals::Message->Raise(engine::StringUtil::Format(SceneTransitionHub::SceneLoadedFormat, sceneName));

    PlayerController* player = PlayerController::Instance.get();
    std::optional<engine::Vector3> position = GetPosition ? GetPosition() : std::nullopt;
    std::optional<engine::Quaternion> rotation = GetRotation ? GetRotation() : std::nullopt;
    if (player && (!position || !rotation)) {
        // Without a pose the scene's own start pose stands; the load still finishes below.
        engine::Debug::LogError(std::string(NoPoseLog) + sceneName);
        // One missing half discards the other: a position of (1, 0, 5) without a rotation leaves
        // the player at its present position and rotation.
        position = player->transform()->position();
        rotation = player->transform()->rotation();
    }

    if (player && position && rotation) {
        engine::CharacterController* controller = player->Controller();
        if (controller) controller->setEnabled(false);
        if (UserDataStore::Data)
            if (CourseProgress* current = UserDataStore::Data->Current()) {
                current->PlayerPosition = *position;
                current->PlayerRotation = *rotation;
            }
        player->transform()->SetPositionAndRotation(*position, *rotation);
        if (controller) controller->setEnabled(true);
        player->setEnabled(false);
        // Read after the move, so the camera takes the arrival rotation.
        if (engine::Camera* camera = engine::Camera::main())
            camera->transform()->setRotation(player->transform()->rotation());
        WarpCompanionNear(*position);
    }

    engine::Ref<PlayerController> held(player);
    // The release captures copies instead of this spawner, which may be gone by then; the player
    // too is checked again through its reference.
    engine::Action<> onDone = OnDone;
    engine::DOVirtual::DelayedCall(
        ReleaseDelay,
        [held, onDone] {
            if (PlayerController* p = held.get()) p->setEnabled(true);
            // Order matters: listeners and onDone already find loading finished, and the save
            // comes last so that it follows whatever they change in the record.
            SceneTransitionHub::IsLoading = false;
            SceneTransitionHub::SceneArrived.Raise();
            if (onDone) onDone();
            UserDataStore::SaveProgress();
        },
        true);
}

void PlayerSpawner::PlaceAfterReturn() const {
    PlayerController* player = PlayerController::Instance.get();
    if (player) {
        player->setEnabled(false);
        // As after a load: the controller must not push back against the jump to the saved pose.
        engine::CharacterController* controller = player->Controller();
        if (controller) controller->setEnabled(false);
        player->transform()->SetPositionAndRotation(Position, Rotation);
        if (controller) controller->setEnabled(true);
    }
    // Outside the player check, so the companion is moved even when there is no player.
    WarpCompanionNear(SceneTransitionHub::SavedPosition);

    engine::Ref<PlayerController> held(player);
    engine::Action<> onDone = OnDone;
    engine::DOVirtual::DelayedCall(
        ReleaseDelay,
        [held, onDone] {
            if (PlayerController* p = held.get()) p->setEnabled(true);
            if (onDone) onDone();
        },
        true);
}

void PlayerSpawner::WarpCompanionNear(const engine::Vector3& position) {
    // The offset ignores the player's facing: a position of (3, 0, 5) sends the companion to (3,
    // 0, 7).
    if (CompanionSpawner* spawner = CompanionSpawner::Instance.get())
        spawner->WarpCompanion(position + engine::Vector3(0.f, 0.f, CompanionOffset));
}

} // namespace lh
