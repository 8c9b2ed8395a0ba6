// The photo panel's four tab pages, and the names its title shows for them.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace lh {

enum class PhotoPanelTab : int32_t { Body = 0, Face = 1, Outfit = 2, Extras = 3 };

// The value's name; a value outside the four reads as its number, as an enumeration's text does.
inline std::string PhotoPanelTabName(int tab) {
    switch (tab) {
    case 0: return "Body";
    case 1: return "Face";
    case 2: return "Outfit";
    case 3: return "Extras";
    default: return std::to_string(tab);
    }
}

struct PhotoPanelTabs {
    static constexpr int Count = 4;
    std::array<engine::Ref<engine::GameObject>, Count> Tabs;
};

} // namespace lh
