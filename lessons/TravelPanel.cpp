#include "lessons/TravelPanel.h"

#include "core/GameManager.h"

namespace lh {

void TravelPanel::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
}

void TravelPanel::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

} // namespace lh
