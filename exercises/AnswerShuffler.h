// Lays answer items out on randomly chosen slots, and sets pictures to their native size.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class AnswerShuffler {
public:
    static constexpr std::string_view MoreItemsThanSlotsLog =
        "AnswerShuffler: more items than slots; the items without a slot stay where they are.";

    // Each item takes the anchors, sibling index and world position of a slot drawn at random;
    // each slot is used once. Slot placements are read before any item moves, so items that are
    // themselves slots still get the places they had.
    static void ShufflePositions(const std::vector<engine::Transform*>& items,
                                 const std::vector<engine::Transform*>& slots);
    static void SetSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite);
    static void SetSpriteAndSize(engine::Image* image, std::shared_ptr<engine::Sprite> sprite,
                                 const engine::Vector2& scale);
};

} // namespace lh
