/*
 * Applies a picked companion entry to the hub's roster and tells the learner about rewards.
 * OnEntryChosen branches on the entry's type: a choice goes through SelectEntry, a reward gets a
 * popup, and whatever isn't a choice is unlocked. Without a hub or roster the change is dropped
 * with a warning.
 */
#include "hub/interactables/CompanionCatalog.h"

#include "core/CompanionRoster.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/ProgressFlags.h"
#include "platform/log/Debug.h"

namespace lh {

namespace {
CompanionRoster* Roster() {
    GameManager* hub = GameManager::Instance.get();
    if (!hub || !hub->Roster) {
        engine::Debug::LogWarning(CompanionCatalog::NoHubLog);
        return nullptr;
    }
    return hub->Roster.get();
}
} // namespace

std::vector<CompanionEntryPtr> CompanionCatalog::GetUnlockedEntries() const {
    std::vector<CompanionEntryPtr> entries;
    const ProgressFlags* flags = ProgressFlags::Instance.get();
    if (!flags) return entries;
    // Groups are simply appended, so an entry listed in two open groups appears twice.
    for (const CompanionGroup& group : Groups)
        if (flags->Has(group.FlagId)) entries.insert(entries.end(), group.Entries.begin(), group.Entries.end());
    return entries;
}

void CompanionCatalog::OnEntryChosen(const CompanionEntryPtr& entry) {
    if (!entry) return;
    // An entry of neither kind shows no popup but is still announced and unlocked.
    const bool choice = dynamic_cast<const CompanionChoice*>(entry.get()) != nullptr;
    if (choice) SelectEntry(entry);
    else if (dynamic_cast<const CompanionReward*>(entry.get())) ShowRewardPopup(entry);
    // Raised after a selection but before an unlock, so the roster has not yet been told of a
    // reward at this point.
    GameSignals::Message->Raise(std::string(ChosenMessagePrefix) + entry->Id);
    if (!choice)
        if (CompanionRoster* roster = Roster()) roster->Unlock(entry->Id);
}

void CompanionCatalog::ShowRewardPopup(const CompanionEntryPtr& entry) {
    GameManager* hub = GameManager::Instance.get();
    HubMenuController* menu = hub ? hub->Menu.get() : nullptr;
    if (!menu || !entry) return;
    if (NamedRewardPopup)
        menu->EnqueuePopupOfKind(std::string(BlankTitle),
                                 std::string(RewardOpeningText) + entry->DisplayName + std::string(RewardClosingText),
                                 PopupKind::CompanionLocked, {});
    else menu->EnqueuePopupOfKind(std::string(BlankTitle), std::string(RewardText), PopupKind::Companion, {});
}

void CompanionCatalog::SelectEntry(const CompanionEntryPtr& entry) {
    if (!entry) return;
    if (CompanionRoster* roster = Roster()) roster->Select(entry->Id);
}

} // namespace lh
