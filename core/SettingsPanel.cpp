// The hub's settings panel.
#include "core/SettingsPanel.h"

#include "core/AudioManager.h"

namespace lh {

void SettingsPanel::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::PanelOpenedOrEditOff);
    if (Root) Root->SetActive(true);
}

void SettingsPanel::Close() {
    if (Root) Root->SetActive(false);
}

} // namespace lh
