// The learner's progress panel.
#include "lessons/ProgressPanel.h"

#include "core/AudioManager.h"

namespace lh {

void ProgressPanel::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::ProgressPanelOpened);
    if (Root) Root->SetActive(true);
}

void ProgressPanel::Close() {
    if (Root) Root->SetActive(false);
}

} // namespace lh
