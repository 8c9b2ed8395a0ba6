// An unlockable outfit: one texture per skin tone, for one of the two body sets.
#pragma once

#include "hub/avatar/CatalogItem.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {

class OutfitItem : public CatalogItem {
public:
    using CatalogItem::CatalogItem;

    // Indexed by tone; the look reads five per outfit.
    std::vector<std::shared_ptr<engine::Texture2D>> Textures;
    // True: the first (default) body set.
    bool ForFirstBody = true;
};

} // namespace lh
