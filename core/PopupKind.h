// The hub menu's popup kinds: each names one popup prefab of the menu, except QueueStep, a queue
// step without a popup whose callback runs when its turn comes.
#pragma once

#include <cstdint>

namespace lh {

enum class PopupKind : int32_t {
    Message = 0,
    Picture = 1,
    Section = 2,
    Companion = 3,
    Selection = 4,
    Reward = 5,
    CompanionLocked = 6,
    Notice = 7,
    Hint = 8,
    QueueStep = 9,
    Large = 10,
    Small = 11,
};

inline bool IsValidPopupKind(PopupKind kind) {
    auto value = static_cast<int32_t>(kind);
    return value >= 0 && value <= 11;
}

} // namespace lh
