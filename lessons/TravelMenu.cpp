// The hub's travel menu.
#include "lessons/TravelMenu.h"

#include "core/AudioManager.h"

namespace lh {

void TravelMenu::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::TravelMenuOpened);
    if (Panel) Panel->setEnabled(true);
    VisibilityChanged.Raise(true);
}

void TravelMenu::Close() {
    if (Panel) Panel->setEnabled(false);
    VisibilityChanged.Raise(false);
}

} // namespace lh
