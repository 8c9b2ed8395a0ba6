// The hub's travel menu.
#include "lessons/TravelMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/SceneTransitionHub.h"
#include "lessons/SceneId.h"

namespace lh {

namespace {

void SetPlayerBlocked(bool blocked) {
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = blocked;
}

} // namespace

void TravelMenu::Awake() {
    Instance = this;
    if (Panel) Panel->setEnabled(false);
}

void TravelMenu::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::TravelMenuOpened);
    SetPlayerBlocked(true);
    if (Panel) Panel->setEnabled(true);
    VisibilityChanged.Raise(true);
}

void TravelMenu::Close() {
    SetPlayerBlocked(false);
    if (Panel) Panel->setEnabled(false);
    VisibilityChanged.Raise(false);
}

void TravelMenu::TravelTo(int sceneIndex, int variant) {
    if (Panel) Panel->setEnabled(false);
    // A menu gone with the old scene must still free the avatar it holds.
    engine::Ref<TravelMenu> self(this);
    SceneTransitionHub::LoadSceneAtSpawnPoint(0, sceneIndex, variant, engine::Action<>([self] {
                                                  if (TravelMenu* menu = self.get()) menu->Close();
                                                  else SetPlayerBlocked(false);
                                              }));
    // An unknown scene is refused (and logged) at once: nothing would ever close the menu.
    if (!SceneIds::NameOf(sceneIndex)) Close();
}

} // namespace lh
