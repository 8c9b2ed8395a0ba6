// Where the content catalog comes from: the content server (the default) or a configured location.
#pragma once

#include "platform/object/Resources.h"

#include <string>

namespace lh {

class ContentConfig : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;

    bool UseConfiguredLocation = false;
    std::string Location;
};

} // namespace lh
