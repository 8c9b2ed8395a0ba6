// An unlockable accessory: an object made under one of the customiser's two accessory parents and
// offered as an option object of both body sets.
#pragma once

#include "hub/avatar/CatalogItem.h"
#include "platform/object/Prefab.h"

#include <memory>

namespace lh {

class AccessoryItem : public CatalogItem {
public:
    using CatalogItem::CatalogItem;

    std::shared_ptr<engine::Prefab> Prefab;
    // True: under the first accessory parent.
    bool UnderFirstParent = true;
};

} // namespace lh
