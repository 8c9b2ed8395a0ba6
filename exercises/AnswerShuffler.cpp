// Random placement of answer items.
#include "exercises/AnswerShuffler.h"

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace lh {

namespace {

// A copy of a slot's place, kept apart from the slot because that transform may itself be moved as
// an item later.
struct Placement {
    bool hasRect = false;
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
    int siblingIndex = 0;
    engine::Vector3 position;
};

Placement Read(const engine::Transform* slot) {
    Placement p;
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(slot)) {
        p.hasRect = true;
        p.anchorMin = rect->anchorMin();
        p.anchorMax = rect->anchorMax();
    }
    p.siblingIndex = slot->GetSiblingIndex();
    p.position = slot->position();
    return p;
}

void Apply(engine::Transform* item, const Placement& p) {
    // Anchors are copied only when both slot and item are RectTransforms; otherwise just sibling
    // index and position carry over.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(item); rect && p.hasRect) {
        rect->setAnchorMin(p.anchorMin);
        rect->setAnchorMax(p.anchorMax);
    }
    item->SetSiblingIndex(p.siblingIndex);
    // Set after the anchors, so the item ends at the slot's world position whatever the anchor
    // change did to it.
    item->setPosition(p.position);
}

} // namespace

void AnswerShuffler::ShufflePositions(const std::vector<engine::Transform*>& items,
                                      const std::vector<engine::Transform*>& slots) {
    std::vector<Placement> pool;
    pool.reserve(slots.size());
    for (const engine::Transform* slot : slots)
        if (slot) pool.push_back(Read(slot));
    // Null slots are not counted. With three items and two usable slots the error is logged, two
    // items are placed and the third keeps its place.
    if (items.size() > pool.size()) engine::Debug::LogError(MoreItemsThanSlotsLog);
    for (engine::Transform* item : items) {
        if (pool.empty()) break;
        int k = engine::Random::Range(0, static_cast<int32_t>(pool.size()));
        // A null item still uses up the slot drawn for it, leaving that place empty.
        if (item) Apply(item, pool[static_cast<size_t>(k)]);
        // Removing the drawn placement keeps a slot from being used twice.
        pool.erase(pool.begin() + k);
    }
}

void AnswerShuffler::SetSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (!image) return;
    image->sprite = std::move(sprite);
    image->SetNativeSize();
}

void AnswerShuffler::SetSpriteAndSize(engine::Image* image, std::shared_ptr<engine::Sprite> sprite,
                                      const engine::Vector2& scale) {
    if (!image) return;
    SetSprite(image, std::move(sprite));
    engine::RectTransform* rect = image->rectTransform();
    if (!rect) return;
    // Read after SetSprite has applied the native size, so the scale multiplies that size and does
    // not build up over calls: 200 x 100 with scale (0.5, 2) gives 100 x 200.
    engine::Vector2 size = rect->sizeDelta();
    rect->setSizeDelta(engine::Vector2(size.x * scale.x, size.y * scale.y));
}

} // namespace lh
