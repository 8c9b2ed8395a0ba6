// The avatar and profile photo panel.
#include "hub/avatar/ProfilePhotoPanel.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "hub/player/OrbitCamera.h"
#include "hub/player/PlayerController.h"
#include "platform/math/Quaternion.h"

namespace lh {

void ProfilePhotoPanel::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::ProfilePanelOpened);
}

void ProfilePhotoPanel::FrameAvatar() {
    const engine::Transform* avatar = Avatar.get();
    OrbitCamera* rig = OrbitCamera::Instance.get();
    if (!avatar || !rig) return;
    engine::Transform* camera = rig->transform();
    camera->setPosition(avatar->position() + avatar->forward() * FramingDistance + avatar->rotation() * FramingOffset);
    camera->setForward(-avatar->forward());
    if (engine::Camera* view = rig->Camera()) view->nearClipPlane = FramingNearClip;
}

void ProfilePhotoPanel::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
    Done.Raise();
}

} // namespace lh
