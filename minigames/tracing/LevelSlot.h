// The level index a level button stands for, read from the button's name when not set.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class LevelSlot : public engine::MonoBehaviour {
public:
    static constexpr char Separator = '-';

    int index = -1;

    // "<prefix>-<index>": a name without a whole number there keeps -1.
    void Awake() override;
};

} // namespace lh
