// The hub menu's popup kinds: each names one popup prefab of the menu, except QueueStep, a queue
// step without a popup whose callback runs when its turn comes.
#pragma once

#include <cstdint>

namespace lh {

enum class PopupKind : int32_t {
    Message = 0,
    Notice = 1,
    Lesson = 2,
    CatalogEntry = 3,
    SelectionList = 4,
    Kind5 = 5,
    CatalogOther = 6,
    Kind7 = 7,
    Kind8 = 8,
    QueueStep = 9,
    Kind10 = 10,
    Kind11 = 11,
};

inline bool IsValidPopupKind(PopupKind kind) {
    auto value = static_cast<int32_t>(kind);
    return value >= 0 && value <= 11;
}

} // namespace lh
