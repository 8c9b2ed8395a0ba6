// The UI kit's popup manager.
#include "platform/popup/UIKitPopupManager.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <map>

namespace engine {

namespace {

// Built on first call, so it is ready even for code running during static initialisation. The
// transparent std::less<> lets find take a string_view without making a string.
std::map<std::string, std::shared_ptr<Prefab>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<Prefab>, std::less<>> templates;
    return templates;
}
const ResetWithRuntime templatesReset{[] { Templates().clear(); }};

} // namespace

void UIKitPopupManager::Register(std::string name, std::shared_ptr<Prefab> popupTemplate) {
    Templates()[std::move(name)] = std::move(popupTemplate);
}

bool UIKitPopupManager::Has(std::string_view name) { return Templates().find(name) != Templates().end(); }

UIKitPopup* UIKitPopupManager::GetPopup(std::string_view name) {
    auto it = Templates().find(name);
    // A name registered with a null template is treated as unknown here, although Has returns true
    // for it.
    if (it == Templates().end() || !it->second) {
        Debug::LogWarning("UIKitPopupManager: no popup is registered under the name " + std::string(name));
        return nullptr;
    }
    GameObject* made = Instantiate(it->second);
    UIKitPopup* popup = made ? made->GetComponent<UIKitPopup>() : nullptr;
    if (!popup) {
        Debug::LogError("UIKitPopupManager: the template " + std::string(name) + " has no popup component");
        // The instance already exists when the component turns out to be missing, so it is
        // destroyed here, not left in the scene.
        if (made) Object::Destroy(made);
        return nullptr;
    }
    popup->popupName = std::string(name);
    // Show activates it again.
    made->SetActive(false);
    return popup;
}

void UIKitPopupManager::Clear() { Templates().clear(); }

} // namespace engine
