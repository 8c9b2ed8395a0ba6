// The previews the avatar panel lists for one body set, by category.
#pragma once

#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace lh {

struct AvatarOptionSet {
    using Icons = std::vector<std::shared_ptr<engine::Sprite>>;

    Icons Category5Icons; // parts
    Icons Category4Icons; // face variants
    Icons Category1Icons; // outfits
    Icons Category2Icons; // option objects
};

} // namespace lh
