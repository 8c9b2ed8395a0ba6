// The hub popup prefabs by number (0 to 11); 9 is a queue step without a popup.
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

} // namespace lh
