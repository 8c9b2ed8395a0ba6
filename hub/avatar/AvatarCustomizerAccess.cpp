// Merges owned catalog items into the customiser's lists.
#include "hub/avatar/AvatarCustomizerAccess.h"

#include "core/GameSignals.h"
#include "hub/avatar/AccessoryItem.h"
#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/OutfitItem.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"

#include <algorithm>

namespace lh {

AvatarCustomizer* AvatarCustomizerAccess::Instance() { return AvatarCustomizer::Instance.get(); }

AvatarRig* AvatarCustomizerAccess::Rig() {
    AvatarCustomizer* customizer = Instance();
    return customizer ? &customizer->Rig : nullptr;
}

void AvatarCustomizerAccess::Initialize() {
    ApplyUnlockedItems();
    // Drops the listener of an earlier Initialize, so calling it twice does not lead to two scans
    // per change.
    Shutdown();
    // Tied to the customiser: a listener left behind by a customiser that is gone does nothing.
    listener_ = engine::Action<>::Bound(Instance(), [this] { ApplyUnlockedItems(); });
    GameSignals::DataChanged->AddListener(listener_);
}

void AvatarCustomizerAccess::Shutdown() {
    if (listener_) GameSignals::DataChanged->RemoveListener(listener_);
    // Cleared so that a second Shutdown finds nothing to remove.
    listener_ = nullptr;
}

void AvatarCustomizerAccess::ApplyUnlockedItems() {
    // Nothing is marked as applied here, so a later DataChanged can still merge the items once
    // user data is loaded.
    if (!UserDataStore::Data) return;
    // A copy: adding an accessory wakes objects, and their code may change the record.
    const std::vector<std::string> owned = UserDataStore::Data->Profile.Companions.UnlockedIds;
    for (const std::string& id : owned) {
        auto found = std::find_if(ItemCatalog.begin(), ItemCatalog.end(),
                                  [&id](const std::shared_ptr<CatalogItem>& item) { return item && item->Id == id; });
        // An id without a catalog entry is passed over and looked up again on the next scan.
        if (found == ItemCatalog.end()) continue;
        const std::shared_ptr<CatalogItem> item = *found;
        // Compared by pointer to the catalog item. This is what lets the scan run on every
        // DataChanged, or meet the same id twice, without growing the lists again.
        if (std::find(AppliedItems.begin(), AppliedItems.end(), item) != AppliedItems.end()) continue;
        if (auto* outfit = dynamic_cast<const OutfitItem*>(item.get())) AddOutfit(*outfit);
        else if (auto* accessory = dynamic_cast<const AccessoryItem*>(item.get())) AddAccessory(*accessory);
        // Items of another kind are recorded too, so later scans pass over them.
        AppliedItems.push_back(item);
    }
}

// The rig reads outfit textures at 5 x outfit + tone, while the preview's position is the outfit
// number. An item therefore has to bring five textures to keep both lists in step: after 3 outfits
// with 15 textures, the new one is number 3 and fills 15 to 19.
void AvatarCustomizerAccess::AddOutfit(const OutfitItem& item) {
    AvatarCustomizer* customizer = Instance();
    if (!customizer) return;
    AvatarOptionSet& options = item.ForFirstBody ? customizer->DefaultBodyIcons : customizer->OtherBodyIcons;
    AvatarBodySet& body = item.ForFirstBody ? customizer->Rig.FirstBody : customizer->Rig.SecondBody;
    options.Category1Icons.push_back(item.Icon);
    body.OutfitTextures.insert(body.OutfitTextures.end(), item.Textures.begin(), item.Textures.end());
}

void AvatarCustomizerAccess::AddAccessory(const AccessoryItem& item) {
    AvatarCustomizer* customizer = Instance();
    if (!customizer) return;
    engine::GameObject* parent =
        (item.UnderFirstParent ? customizer->FirstAccessoryParent : customizer->SecondAccessoryParent).get();
    engine::GameObject* instance = engine::Instantiate(item.Prefab.get(), parent ? parent->transform() : nullptr);
    // Previews and option objects stay in step: an accessory that cannot be made is not offered.
    if (!instance) return;
    customizer->DefaultBodyIcons.Category2Icons.push_back(item.Icon);
    customizer->OtherBodyIcons.Category2Icons.push_back(item.Icon);
    // Both bodies list the same instance, so there is one object in the scene to show or hide. Its
    // position should equal that of its preview in each set, since Category2 selects by position.
    customizer->Rig.FirstBody.OptionObjects.emplace_back(instance);
    customizer->Rig.SecondBody.OptionObjects.emplace_back(instance);
    // Stays hidden until the rig activates it as the chosen option object.
    instance->SetActive(false);
}

} // namespace lh
