// The avatar and profile photo panel.
#include "hub/ProfilePhotoPanel.h"

#include "core/AudioManager.h"

namespace lh {

void ProfilePhotoPanel::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::ProfilePanelOpened);
    if (Root) Root->SetActive(true);
}

void ProfilePhotoPanel::Close() {
    if (Root) Root->SetActive(false);
}

} // namespace lh
