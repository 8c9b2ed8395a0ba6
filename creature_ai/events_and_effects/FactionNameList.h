// The faction names of the project; a faction is known everywhere by its position in this list.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Resources.h"

namespace lh::creatures {

class FactionNameList : public engine::ScriptableObject {
public:
    using ScriptableObject::ScriptableObject;
    FactionNameList() : ScriptableObject("FactionNameList") {}

    std::vector<std::string> factionNames;
};

} // namespace lh::creatures
