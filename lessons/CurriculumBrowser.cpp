#include "lessons/CurriculumBrowser.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"

namespace lh {

void CurriculumBrowser::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::CurriculumBrowserOpened);
}

void CurriculumBrowser::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

} // namespace lh
