// The UI kit's popup manager: the player registers popup templates by name; GetPopup makes a new
// popup from the template of that name, hidden until it is shown.
#pragma once

#include "platform/object/Prefab.h"
#include "platform/popup/UIKitPopup.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UIKitPopupManager {
public:
    // The template's root must carry a UIKitPopup. A second registration of a name replaces it.
    static void Register(std::string name, std::shared_ptr<Prefab> popupTemplate);
    static bool Has(std::string_view name);
    // A new, inactive popup; null (logged) for an unknown name or a template without a popup.
    static UIKitPopup* GetPopup(std::string_view name);
    // A runtime reset clears the templates too.
    static void Clear();
};

} // namespace engine
