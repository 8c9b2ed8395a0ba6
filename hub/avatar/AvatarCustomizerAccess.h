// Grows the customiser's option lists with the catalog items the learner owns: outfits add
// previews and textures, accessories add previews and option objects. Each item is merged once.
#pragma once

#include "hub/avatar/CatalogItem.h"
#include "platform/events/Action.h"

#include <memory>
#include <vector>

namespace lh {

class AccessoryItem;
class AvatarCustomizer;
class OutfitItem;
struct AvatarRig;

class AvatarCustomizerAccess {
public:
    std::vector<std::shared_ptr<CatalogItem>> ItemCatalog;
    std::vector<std::shared_ptr<CatalogItem>> AppliedItems;

    static AvatarCustomizer* Instance();
    // Null without a customiser.
    static AvatarRig* Rig();

    // One scan now, then one on every DataChanged.
    void Initialize();
    // Stops following DataChanged.
    void Shutdown();
    // Walks the profile's owned ids in order; unknown ids and other kinds of item add nothing.
    void ApplyUnlockedItems();
    void AddOutfit(const OutfitItem& item);
    void AddAccessory(const AccessoryItem& item);

private:
    engine::Action<> listener_;
};

} // namespace lh
