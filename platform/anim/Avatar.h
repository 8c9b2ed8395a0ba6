// An animation avatar: the skeleton description an animator maps its clips onto. Headless it is an
// asset with a name; swapping it on an animator is what the game observes.
#pragma once

#include <string>

#include "platform/object/Object.h"

namespace engine {

class Avatar : public Object {
public:
    explicit Avatar(std::string name = "Avatar", bool human = true) : Object(std::move(name)), isHuman(human) {}

    bool isValid = true;
    bool isHuman;
};

} // namespace engine
