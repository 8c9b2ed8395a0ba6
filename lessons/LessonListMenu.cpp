// The lesson list menu.
#include "lessons/LessonListMenu.h"

#include "core/AudioManager.h"

namespace lh {

void LessonListMenu::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::LessonListOpened);
    if (Root) Root->SetActive(true);
}

void LessonListMenu::Close() {
    if (Root) Root->SetActive(false);
}

} // namespace lh
