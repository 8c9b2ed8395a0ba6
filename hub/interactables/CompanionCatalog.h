// The hub's companion stand: a fixed list of entries the shop always shows, and groups of entries
// each opened by a progress flag; a chosen entry becomes the current companion or is unlocked as a
// reward, and a message reports the choice.
#pragma once

#include "hub/interactables/CompanionCatalogItem.h"
#include "lessons/UserData.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

using CompanionEntryPtr = std::shared_ptr<CompanionCatalogItem>;

struct CompanionGroup {
    // The progress flag that opens the group.
    std::string FlagId;
    std::vector<CompanionEntryPtr> Entries;
};

class CompanionCatalog : public engine::MonoBehaviour {
public:
    static constexpr std::string_view BlankTitle = "";
    static constexpr std::string_view RewardOpeningText = "You have a new companion: ";
    static constexpr std::string_view RewardClosingText = "!";
    static constexpr std::string_view RewardText = "You have a new companion!";
    static constexpr std::string_view ChosenMessagePrefix = "CompanionChosen:";
    static constexpr std::string_view NoHubLog = "CompanionCatalog: there is no hub root; the choice is not kept.";

    // What the shop shows of the stand: its name, its picture and the entries always listed.
    std::string DisplayName;
    std::shared_ptr<engine::Sprite> Picture;
    std::vector<CompanionEntryPtr> Entries;
    std::vector<CompanionGroup> Groups;
    // A reward's popup names the companion (kind 6) instead of the fixed text (kind 3).
    bool NamedRewardPopup = false;

    // The entries of every group whose flag is set, in group order; empty when none is open.
    std::vector<CompanionEntryPtr> GetUnlockedEntries() const;
    void OnEntryChosen(const CompanionEntryPtr& entry);
    void ShowRewardPopup(const CompanionEntryPtr& entry);
    void SelectEntry(const CompanionEntryPtr& entry);
    static ProfileItem ToPair(const CompanionCatalogItem& entry) { return {entry.PairKey, entry.PairValue}; }
};

} // namespace lh
