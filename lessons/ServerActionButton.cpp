/*
 * Joins a click on the button to the hub menu, which toggles the server action screen. The button
 * may be assigned beforehand; otherwise Start looks for it on this object.
 */
#include "lessons/ServerActionButton.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/ServerActionScreen.h"
#include "platform/object/GameObject.h"

namespace lh {

void ServerActionButton::Start() {
    if (!Button) Button = GetComponent<engine::Button>();
    if (Button) Button->onClick.AddListener(engine::Action<>(this, &ServerActionButton::OnClick));
}

// Without a hub root or menu, the click does nothing.
void ServerActionButton::OnClick() {
    GameManager* root = GameManager::Instance.get();
    if (HubMenuController* menu = root ? root->Menu.get() : nullptr)
        menu->TogglePanel(ServerActionScreen::Instance.get());
}

} // namespace lh
