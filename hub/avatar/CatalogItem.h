// One entry of an item catalog (outfits, accessories, companions): what the shops list and what the
// learner's owned ids name.
#pragma once

#include "platform/object/Resources.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lh {

class CatalogItem : public engine::ScriptableObject {
public:
    explicit CatalogItem(std::string name = "CatalogItem") : engine::ScriptableObject(name), DisplayName(name) {}

    std::string DisplayName;
    std::shared_ptr<engine::Sprite> Icon;
    int32_t Cost = 0;
    // What the profile's owned ids hold.
    std::string Id;
};

} // namespace lh
